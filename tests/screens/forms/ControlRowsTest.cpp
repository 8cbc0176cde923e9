#include "screens/forms/ControlRows.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/ifr/IfrOpcode.h"
#include "gui/elements/Element.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/ImageBox.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "screens/model/NodeTree.h"
#include "screens/widgets/NodeWidgets.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using namespace gui::widgets;

// A question opcode with its header and the flags byte that follows it.
std::vector<uint8_t> Question(uint8_t code, uint8_t flags) {
  std::vector<uint8_t> op(forms::ifr::kQuestionDataOffset + 1 + 3 * 8, 0);
  op[0] = code;
  op[1] = static_cast<uint8_t>(op.size());
  op[forms::ifr::kQuestionDataOffset] = flags;
  return op;
}

forms::SETUP_CONTROL_RECORD Control(SETUP_CONTROL_KIND kind, const std::vector<uint8_t>* op) {
  forms::SETUP_CONTROL_RECORD control{};
  control.kind = static_cast<uint16_t>(kind);
  control.ifrOpcode = op == nullptr ? 0 : reinterpret_cast<uintptr_t>(op->data());
  return control;
}

struct Shape {
  uint32_t layout, valueType, dataKind, key;
  uint8_t events;
  bool operator==(const Shape&) const = default;
};
Shape ShapeOf(const PageNode& node) {
  return {node.layoutType, node.valueType, node.dataKind, node.itemKey, node.wantsEvents};
}
std::ostream& operator<<(std::ostream& out, const Shape& s) {
  return out << s.layout << "/" << s.valueType << "/" << s.dataKind << "/" << std::hex << s.key
             << std::dec << "/" << int{s.events};
}

TEST(MapControlToWidget, EachKindGetsItsWidget) {
  using K = SETUP_CONTROL_KIND;
  const struct {
    K kind;
    Shape shape;
  } cases[] = {
      {K::ACTION, {LAYOUT_TYPE_LABEL, VALUE_TYPE_STRING, DATA_KIND_TEXT, 0x10002, 1}},
      {K::TEXT, {LAYOUT_TYPE_LABEL, VALUE_TYPE_STRING, 0, 0x10007, 0}},
      {K::DATE, {LAYOUT_TYPE_DATE_EDITOR, VALUE_TYPE_DATE, DATA_KIND_TEXT, 0x1000F, 0}},
      {K::TIME, {LAYOUT_TYPE_TIME_EDITOR, VALUE_TYPE_TIME, DATA_KIND_TEXT, 0x10010, 0}},
      {K::ENGINE_OPTION_SELECTOR, {LAYOUT_TYPE_TOGGLE_SWITCH, VALUE_TYPE_BOOLEAN, 0, 0x10004, 1}},
      {K::PASSWORD, {LAYOUT_TYPE_TEXT_FIELD, VALUE_TYPE_PASSWORD, DATA_KIND_TEXT, 0x1000C, 1}},
      {K::STRING, {LAYOUT_TYPE_TEXT_FIELD, VALUE_TYPE_STRING, DATA_KIND_TEXT, 0x10012, 1}},
      {K::ORDERED_LIST, {7, 8, 9, 10, 1}},  // no value widget: the node stays as it was
  };
  for (const auto& c : cases) {
    PageNode node{};
    node.layoutType = 7;
    node.valueType = 8;
    node.dataKind = 9;
    node.itemKey = 10;
    node.wantsEvents = 1;
    MapControlToWidget(&node, Control(c.kind, nullptr));
    EXPECT_EQ(ShapeOf(node), c.shape) << static_cast<int>(c.kind);
  }
}

// The display bits of a NUMERIC's flags choose signed or unsigned, its size bits the width.
TEST(MapControlToWidget, NumbersByWidthAndDisplay) {
  const struct {
    uint8_t flags;
    uint32_t valueType, dataKind;
  } cases[] = {
      {0x00, VALUE_TYPE_INT8, DATA_KIND_INT8_RANGE},
      {0x20, VALUE_TYPE_UINT8, DATA_KIND_UINT8_RANGE},
      {0x10, VALUE_TYPE_UINT8, DATA_KIND_UINT8_RANGE},
      {0x21, VALUE_TYPE_UINT16, DATA_KIND_UINT16_RANGE},
      {0x02, VALUE_TYPE_INT32, DATA_KIND_INT32_RANGE},
      {0x33, VALUE_TYPE_UINT64, DATA_KIND_UINT64_RANGE},
  };
  for (const auto& c : cases) {
    const auto op = Question(forms::ifr::NUMERIC, c.flags);
    PageNode node{};
    MapControlToWidget(&node, Control(SETUP_CONTROL_KIND::NUMERIC, &op));
    EXPECT_EQ(node.layoutType, LAYOUT_TYPE_TEXT_FIELD);
    EXPECT_EQ(node.valueType, c.valueType) << std::hex << int{c.flags};
    EXPECT_EQ(node.dataKind, c.dataKind) << std::hex << int{c.flags};
  }
}

class ControlRowsTest : public ::testing::Test {
 protected:
  ~ControlRowsTest() override {
    while (list.firstChild != nullptr) FreeControlRow(list.firstChild);
  }
  fake::FakeFirmware firmware;
  PageNode list{};
};

TEST_F(ControlRowsTest, ARowHoldsPromptAndValueAndTheHelpStaysApart) {
  const auto op = Question(forms::ifr::STRING, 0);
  auto control = Control(SETUP_CONTROL_KIND::STRING, &op);
  PageNode* help = CreateControlItemNodes(&list, &control);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->parent, nullptr);
  EXPECT_EQ(help->item->kind, ITEM_CONTROL_HELP);
  PageNode* row = list.firstChild;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->item->kind, ITEM_CONTROL_ROW);
  EXPECT_EQ(row->layoutType, LAYOUT_TYPE_PANEL_CONTAINER);
  ASSERT_NE(row->firstChild, nullptr);
  EXPECT_EQ(row->firstChild->item->kind, ITEM_CONTROL_PROMPT);
  ASSERT_NE(row->firstChild->nextSibling, nullptr);
  EXPECT_EQ(row->firstChild->nextSibling->item->kind, ITEM_CONTROL_VALUE);
  EXPECT_EQ(row->firstChild->nextSibling->item->sourceRecord, &control);
  delete help->item;
  delete help;
}

TEST_F(ControlRowsTest, SubmenusAndSubtitlesHaveOnlyAPrompt) {
  const auto subtitle = Question(forms::ifr::SUBTITLE, 0);
  auto heading = Control(SETUP_CONTROL_KIND::TEXT, &subtitle);
  auto submenu = Control(SETUP_CONTROL_KIND::SUBMENU, nullptr);
  for (auto* control : {&heading, &submenu}) {
    PageNode* help = CreateControlItemNodes(&list, control);
    delete help->item;
    delete help;
  }
  PageNode* first = list.firstChild;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->firstChild->itemKey, 0x10005u);
  EXPECT_EQ(first->firstChild->nextSibling, nullptr);
  PageNode* second = first->nextSibling;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->firstChild->layoutType, LAYOUT_TYPE_BUTTON);
  EXPECT_EQ(second->firstChild->wantsEvents, 1);
  EXPECT_EQ(second->firstChild->nextSibling, nullptr);
}

// A submenu row's arrow is a form item without a kind of its own: it greys out with the row's
// prompt, while a layout item stays as it is.
TEST_F(ControlRowsTest, ARowsMarkWithoutAKindGreysOutWithThePrompt) {
  for (const uint32_t flags : {0u, forms::SETUP_CONTROL_READ_ONLY}) {
    auto control = Control(SETUP_CONTROL_KIND::SUBMENU, nullptr);
    control.flags = flags;
    const uint8_t expected = flags != 0 ? CONDITION_VIEW_GRAYED : CONDITION_VIEW_NORMAL;
    PageItem* prompt = NewControlItem(ITEM_CONTROL_PROMPT, &control);
    PageItem* mark = NewControlItem(ITEM_KIND_NONE, &control);
    EXPECT_EQ(GetItemConditionState(prompt), expected);
    EXPECT_EQ(GetItemConditionState(mark), expected);
    mark->source = ITEM_SOURCE_LAYOUT;
    EXPECT_EQ(GetItemConditionState(mark), CONDITION_VIEW_NORMAL);
    delete prompt;
    delete mark;
  }
}

// The style has no attribute for a disabled picture; the node gives one to its widget.
TEST_F(ControlRowsTest, ANodesDisabledPictureGoesToItsWidget) {
  auto* parent = new gui::CElement(nullptr);
  auto* box = new CImageBox(parent);
  box->Release();  // the element holds it
  PageNode node{};
  node.widget = box;
  node.disabledImage = 279;
  BindNodeWidget(&node);
  EXPECT_EQ(box->imageSlots[VISUAL_DISABLED].id, 279);
  EXPECT_EQ(box->hasDisabledImage, 1);
  parent->Release();
}

}  // namespace
}  // namespace screens
