#include "screens/model/AttributeList.h"

#include <gtest/gtest.h>

#include <cstring>

#include "screens/model/DesignScale.h"

namespace screens {
namespace {

int32_t IntOf(const AttributeEntry* entry) {
  int32_t value = 0;
  std::memcpy(&value, entry->value, 4);
  return value;
}

class AttributeListTest : public ::testing::Test {
 protected:
  void TearDown() override { SetScreenGeometry(kDesignWidth, kDesignHeight); }
};

TEST_F(AttributeListTest, DesignModeKeepsFactorsAtOne) {
  SetScreenGeometry(1024, 768);
  EXPECT_EQ(Geometry().horizontal, 1.0f);
  EXPECT_EQ(Geometry().vertical, 1.0f);
  SetScreenGeometry(1920, 1080);
  EXPECT_EQ(Geometry().horizontal, 1.875f);
  EXPECT_EQ(Geometry().vertical, 1.40625f);
}

TEST_F(AttributeListTest, GeometryScalesByAxisAndTruncates) {
  SetScreenGeometry(1280, 1024);
  constexpr LayoutAttributeRow rows[] = {
      AttrInt(7, 301, 100),   // x
      AttrInt(7, 302, 100),   // y
      AttrInt(7, 303, 1024),  // width
      AttrInt(7, 310, 18),    // font size scales like a height
      AttrInt(7, 302, -100),  // a signed y truncates toward zero
      AttrEnd(7),
  };
  AttributeEntry* list = nullptr;
  BuildAttributeList(list, rows);
  const int32_t expected[] = {125, 133, 1280, 24, -133};
  const AttributeEntry* entry = list;
  for (int32_t value : expected) {
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->size, 4);
    EXPECT_EQ(IntOf(entry), value);
    entry = entry->next;
  }
  EXPECT_EQ(entry, nullptr);
  FreeAttributeList(list);
}

TEST_F(AttributeListTest, ValuesAreCopiedByTheirWidthAndUnknownIdsDropped) {
  constexpr EFI_GUID font = {
      0x10131007, 0x9EDD, 0x469F, {0xA0, 0x7A, 0x6D, 0x87, 0x5C, 0x1F, 0xF8, 0x5F}};
  constexpr LayoutAttributeRow rows[] = {
      AttrGuid(1, 309, font),
      AttrInt(1, 307, 5),  // dropped
      AttrInt(1, 312, 0x1FF),
      AttrInt(1, 372, 0x12345),
      AttrPair(1, 356, 3, 4),
      AttrColor(1, 305, 0xFF102030),
      AttrInt(1, 999, 1),  // dropped
      AttrEnd(1),
  };
  AttributeEntry* list = nullptr;
  BuildAttributeList(list, rows);
  struct Expected {
    uint32_t id;
    uint16_t size;
  };
  const Expected expected[] = {{309, 16}, {312, 1}, {372, 2}, {356, 8}, {305, 4}};
  const AttributeEntry* entry = list;
  for (const Expected& e : expected) {
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->attribute, e.id);
    EXPECT_EQ(entry->size, e.size);
    entry = entry->next;
  }
  EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(std::memcmp(list->value, &font, 16), 0);
  EXPECT_EQ(list->next->value[0], 0xFF);
  EXPECT_EQ(list->next->next->value[1], 0x23);
  FreeAttributeList(list);
}

TEST_F(AttributeListTest, TableGivesEachKeyItsFirstRunAndSkipsKeyZero) {
  constexpr LayoutAttributeRow table[] = {
      AttrInt(5, 301, 10), AttrEnd(5),                       // first run of key 5
      AttrInt(6, 302, 20), AttrInt(6, 303, 30), AttrEnd(6),  //
      AttrInt(5, 301, 99), AttrEnd(5),                       // second run: ignored
      AttrInt(0, 301, 1),  // rows of key 0 before the end row never apply
      kAttributeTableEnd,  AttrInt(8, 301, 1),  AttrEnd(8),  // after the end: never reached
  };
  PageNode root{.itemKey = 0};
  PageNode five{.itemKey = 5};
  PageNode six{.itemKey = 6};
  PageNode eight{.itemKey = 8};
  root.firstChild = &five;
  five.nextSibling = &six;
  six.nextSibling = &eight;
  ApplyAttributeTable(&root, table);
  EXPECT_EQ(root.attributes, nullptr);
  ASSERT_NE(five.attributes, nullptr);
  EXPECT_EQ(IntOf(five.attributes), 10);
  EXPECT_EQ(five.attributes->next, nullptr);
  ASSERT_NE(six.attributes, nullptr);
  EXPECT_NE(six.attributes->next, nullptr);
  EXPECT_EQ(eight.attributes, nullptr);
  for (PageNode* node : {&root, &five, &six, &eight}) {
    EXPECT_EQ(node->refreshLevel, REFRESH_VALUE);
    FreeAttributeList(node->attributes);
  }
}

}  // namespace
}  // namespace screens
