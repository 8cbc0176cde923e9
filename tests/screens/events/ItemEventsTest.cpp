#include "screens/events/ItemEvents.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/ifr/IfrOpcode.h"
#include "gui/widgets/WidgetMessages.h"
#include "screens/forms/ControlRows.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kOffset = 3;

// A one-byte ONE_OF (or NUMERIC) of the board's Setup variable at kOffset.
Bytes Question(uint8_t code) {
  Bytes op(forms::ifr::kQuestionDataOffset + 1 + 3, 0);
  op[0] = code;
  op[1] = static_cast<uint8_t>(op.size());
  op[forms::ifr::kVarStoreInfoOffset] = kOffset;
  return op;
}

class ItemEventsTest : public forms::test::BoardCache {
 protected:
  ItemEventsTest() {
    firmware.SetVariable(u"Setup", forms::test::kSetupVendor, Bytes(455, 0));
    EXPECT_EQ(forms::LoadVariableCache(nullptr), EFI_SUCCESS);
    forms::gResetNeeded.Get() = false;
  }
  forms::SETUP_CONTROL_RECORD Control(SETUP_CONTROL_KIND kind, const Bytes& op, uint32_t flags) {
    forms::SETUP_CONTROL_RECORD control{};
    control.kind = static_cast<uint16_t>(kind);
    control.variableIndex = forms::test::kSetupVariable;
    control.flags = flags;
    control.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
    return control;
  }
  void Send(PageItem& item, int32_t code, int32_t argument) {
    OnItemEvent(reinterpret_cast<uintptr_t>(&item), &code, &argument);
  }
  uint8_t Stored() { return Cached(forms::test::kSetupVariable)[kOffset]; }
};

TEST_F(ItemEventsTest, AChosenOptionIsWrittenAndMarksTheResetItsControlAsksFor) {
  const Bytes op = Question(forms::ifr::ONE_OF);
  auto control =
      Control(SETUP_CONTROL_KIND::OPTION_SELECTOR, op, forms::SETUP_CONTROL_RESET_REQUIRED);
  PageItem item;
  item.source = ITEM_SOURCE_FORM;
  item.kind = ITEM_CONTROL_VALUE;
  item.sourceRecord = &control;
  BuildOptionVector(item);
  ASSERT_NE(OptionsOf(item), nullptr);
  OptionsOf(item)->options = {{1, 10}, {2, 20}};

  Send(item, gui::widgets::ITEM_EVENT_ACTIVATE, 5);  // no such option: nothing changes
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(forms::gResetNeeded.Get());

  Send(item, gui::widgets::ITEM_EVENT_ACTIVATE, 1);
  EXPECT_EQ(Stored(), 20);
  EXPECT_TRUE(forms::gResetNeeded.Get());
}

TEST_F(ItemEventsTest, ANumberIsWrittenAsTyped) {
  const Bytes op = Question(forms::ifr::NUMERIC);
  auto control = Control(SETUP_CONTROL_KIND::NUMERIC, op, 0);
  PageItem item;
  item.source = ITEM_SOURCE_FORM;
  item.kind = ITEM_CONTROL_VALUE;
  item.sourceRecord = &control;
  Send(item, gui::widgets::ITEM_EVENT_ACTIVATE, 42);
  EXPECT_EQ(Stored(), 42);
  EXPECT_FALSE(forms::gResetNeeded.Get());
}

TEST(ChangeNeedsReset, OnlyValueControlsWithTheFlag) {
  using K = SETUP_CONTROL_KIND;
  const struct {
    K kind;
    bool reset;
  } cases[] = {{K::OPTION_SELECTOR, true}, {K::ENGINE_OPTION_SELECTOR, true},
               {K::NUMERIC, true},         {K::ORDERED_LIST, true},
               {K::STRING, true},          {K::DATE, false},
               {K::TIME, false},           {K::PASSWORD, false}};
  for (const auto& c : cases) {
    forms::SETUP_CONTROL_RECORD control{};
    control.kind = static_cast<uint16_t>(c.kind);
    control.flags = forms::SETUP_CONTROL_RESET_REQUIRED;
    EXPECT_EQ(ChangeNeedsReset(control), c.reset) << static_cast<int>(c.kind);
    control.flags = 0;
    EXPECT_FALSE(ChangeNeedsReset(control));
  }
}

}  // namespace
}  // namespace screens

#include "screens/widgets/ItemValues.h"

namespace screens {
namespace {

// A selector whose stored value names no option is mended at its whole width: a 4-byte value
// with stale upper bytes must not keep them, or it still names no option.
TEST_F(ItemEventsTest, AStaleSelectorIsMendedAtItsFullWidth) {
  Bytes op = Question(forms::ifr::ONE_OF);
  op[forms::ifr::kQuestionDataOffset] = 0x02;  // 4-byte values
  auto control = Control(SETUP_CONTROL_KIND::OPTION_SELECTOR, op, 0);
  const uint32_t stale = 0xAAAA0007;
  ASSERT_EQ(forms::SetVariableValue(control.variableIndex, kOffset, sizeof(stale), &stale),
            EFI_SUCCESS);
  PageItem item;
  item.source = ITEM_SOURCE_FORM;
  item.kind = ITEM_CONTROL_VALUE;
  item.sourceRecord = &control;
  BuildOptionVector(item);
  OptionsOf(item)->options = {{1, 5}, {2, 3}};

  EXPECT_EQ(RepairOptionIndex(item), 1u);  // the smallest option value
  uint32_t mended = 0;
  ASSERT_EQ(forms::GetVariableValue(control.variableIndex, kOffset, sizeof(mended), &mended, false),
            EFI_SUCCESS);
  EXPECT_EQ(mended, 3u);
  EXPECT_EQ(RepairOptionIndex(item), 1u);  // and now it names that option
}

}  // namespace
}  // namespace screens
