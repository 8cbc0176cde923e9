#include "screens/forms/BoardSubItems.h"

#include <gtest/gtest.h>

#include <vector>

#include "features/overclock/DramValues.h"
#include "forms/ifr/IfrOpcode.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ValueText.h"
#include "screens/forms/ControlRows.h"
#include "screens/model/ItemKinds.h"
#include "screens/widgets/ItemValues.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using namespace gui::widgets;

constexpr uint16_t kTuningForm = 10009;
constexpr uint16_t kMemoryPrompt = 1977;
constexpr uint16_t kVoltagePrompt = 1810;

// Answers as a board with both memory channels would for the memory prompt.
bool TwoChannels(uint16_t promptId, uint8_t* kind) {
  if (promptId != kMemoryPrompt) return false;
  *kind = features::overclock::DRAM_ITEM_LIVE_VALUE;
  return true;
}

class BoardSubItemsTest : public ::testing::Test {
 protected:
  BoardSubItemsTest() { controls.reserve(4); }  // the rows point at their controls
  ~BoardSubItemsTest() override {
    while (list.firstChild != nullptr) FreeControlRow(list.firstChild);
  }

  // A row as the form pages build it, with the board's boxes added.
  PageNode* Row(SETUP_CONTROL_KIND kind, uint8_t code, uint16_t prompt, uint16_t formId,
                BoardValueQuery query) {
    ops.emplace_back(forms::ifr::kQuestionDataOffset + 1 + 3 * 8, 0);
    std::vector<uint8_t>& op = ops.back();
    op[0] = code;
    op[1] = static_cast<uint8_t>(op.size());
    auto& control = controls.emplace_back();
    control.kind = static_cast<uint16_t>(kind);
    control.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
    control.prompt = prompt;
    PageNode* help = CreateControlItemNodes(&list, &control);
    delete help->item;
    delete help;
    PageNode* row = list.firstChild;
    while (row->nextSibling != nullptr) row = row->nextSibling;
    AddBoardSubItems(row, &control, formId, query);
    return row;
  }

  static std::vector<PageNode*> Children(PageNode* row) {
    std::vector<PageNode*> nodes;
    for (PageNode* child = row->firstChild; child != nullptr; child = child->nextSibling)
      nodes.push_back(child);
    return nodes;
  }

  fake::FakeFirmware firmware;
  PageNode list{};
  std::vector<std::vector<uint8_t>> ops;
  std::vector<forms::SETUP_CONTROL_RECORD> controls;
};

TEST_F(BoardSubItemsTest, ALiveValueGetsOneBoxPerChannelBetweenPromptAndValue) {
  PageNode* row = Row(SETUP_CONTROL_KIND::OPTION_SELECTOR, forms::ifr::ONE_OF, kMemoryPrompt,
                      kTuningForm, TwoChannels);
  const std::vector<PageNode*> nodes = Children(row);
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0]->item->kind, ITEM_CONTROL_PROMPT);
  EXPECT_EQ(nodes[0]->itemKey, KEY_NARROW_ONE_OF_PROMPT_FIRST + 1);  // the 400-wide one-of prompt
  for (uint8_t k = 0; k < 2; ++k) {
    PageNode* box = nodes[1 + k];
    EXPECT_EQ(box->item->kind, ITEM_CONTROL_SUBITEM);
    EXPECT_EQ(box->layoutType, LAYOUT_TYPE_CAPTIONED_IMAGE_BOX);
    EXPECT_EQ(box->valueType, VALUE_TYPE_BOARD_VALUE);
    EXPECT_EQ(box->itemKey, KEY_VALUE_CELL_FIRST + k);
    EXPECT_EQ(box->item->refreshCountdown, 3);
    EXPECT_EQ(box->item->refreshInterval, 3);
    EXPECT_EQ(box->item->Source<forms::SETUP_CONTROL_RECORD>(), &controls.back());
    const SubItemData* data = SubItemOf(*box->item);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->promptId, kMemoryPrompt);
    EXPECT_EQ(data->formId, kTuningForm);
    EXPECT_EQ(data->column, k);
    EXPECT_EQ(data->control, &controls.back());
  }
  EXPECT_EQ(nodes[3]->item->kind, ITEM_CONTROL_VALUE);
}

// The board's own answer: the voltage prompt gets the one wide box, which shows the reading
// (none on this board, so no voltage).
TEST_F(BoardSubItemsTest, AVoltageGetsOneWideBoxWithTheReading) {
  PageNode* row = Row(SETUP_CONTROL_KIND::STRING, forms::ifr::STRING, kVoltagePrompt, 10393,
                      features::overclock::IsDramValueItem);
  const std::vector<PageNode*> nodes = Children(row);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0]->itemKey, KEY_NARROW_PROMPT_FIRST + 4);  // the 440-wide prompt
  EXPECT_EQ(nodes[1]->itemKey, KEY_VOLTAGE_CELL);
  ASSERT_NE(SubItemOf(*nodes[1]->item), nullptr);
  EXPECT_EQ(SubItemOf(*nodes[1]->item)->column, 255);
  EXPECT_EQ(GetItemValueText(nodes[1]).Text(), u"0.000V");
  EXPECT_EQ(nodes[2]->item->kind, ITEM_CONTROL_VALUE);
}

TEST_F(BoardSubItemsTest, OtherRowsGetNoBoxes) {
  const struct {
    SETUP_CONTROL_KIND kind;
    uint8_t code;
    uint16_t prompt, formId;
  } cases[] = {
      {SETUP_CONTROL_KIND::OPTION_SELECTOR, forms::ifr::ONE_OF, 1811, kTuningForm},  // no value
      {SETUP_CONTROL_KIND::OPTION_SELECTOR, forms::ifr::ONE_OF, kMemoryPrompt, 10010},
      {SETUP_CONTROL_KIND::NUMERIC, forms::ifr::NUMERIC, kMemoryPrompt, kTuningForm},
  };
  for (const auto& c : cases) {
    PageNode* row = Row(c.kind, c.code, c.prompt, c.formId, TwoChannels);
    const std::vector<PageNode*> nodes = Children(row);
    ASSERT_EQ(nodes.size(), 2u) << c.prompt << " on " << c.formId;
    EXPECT_LT(nodes[0]->itemKey, KEY_NARROW_PROMPT_FIRST);  // the prompt keeps its width
    EXPECT_EQ(nodes[1]->item->kind, ITEM_CONTROL_VALUE);
  }
}

}  // namespace
}  // namespace screens
