#include "screens/model/ScreenBuilder.h"

#include <gtest/gtest.h>

#include "screens/model/AttributeList.h"
#include "screens/model/NodeTree.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

void Activate(PageItem*) {}

uint32_t KindOf(int32_t nodeId) { return nodeId == 3 ? 0x10100 : 0; }

// A small dialog: a frame, a title under it, a button under the title's sibling, a row whose
// parent does not exist and its child.
constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, 2001, 0, 1, 0x100},   {nullptr, 12, 105, 1001, 1, 2, 0x101},
    {Activate, 13, 0, 1002, 1, 3, 0x102}, {nullptr, 0, 0, 1001, 9, 4, 0x103},
    {nullptr, 0, 0, 1001, 4, 5, 0x104},   {},
};
constexpr LayoutAttributeRow kStyle[] = {AttrInt(0x101, 301, 40), AttrEnd(0x101),
                                         AttrInt(0x104, 301, 1), AttrEnd(0x104),
                                         kAttributeTableEnd};

TEST(ScreenBuilderTest, RowsBecomeALinkedStyledTree) {
  fake::FakeFirmware firmware;
  PageNode* root = BuildScreen({kRows, kStyle, KindOf});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layoutType, 2001u);
  PageNode* title = root->firstChild;
  ASSERT_NE(title, nullptr);
  PageNode* button = title->nextSibling;
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->nextSibling, nullptr);  // rows 4 and 5 hang under no row of the screen
  EXPECT_EQ(title->valueType, 105u);
  EXPECT_EQ(title->item->Layout()->value, 12u);
  ASSERT_NE(title->attributes, nullptr);
  EXPECT_EQ(button->item->kind, 0x10100u);
  EXPECT_EQ(button->item->Layout()->activate, &Activate);
  EXPECT_EQ(button->refreshLevel, REFRESH_VALUE);
  FreePageTree(root);
}

}  // namespace
}  // namespace screens
