// Actions of the input object: pending ones first, then the ticks counted, then a key.
#include "tui/TuiInputEvent.h"

#include <gtest/gtest.h>

#include "tests/firmware/FakeFirmware.h"
#include "tests/tui/KeyQueue.h"

namespace {

using tui_test::KeyQueue;

class InputEventTest : public testing::Test {
 protected:
  fake::FakeFirmware firmware;
  TUI_INPUT_EVENT* event = nullptr;

  void SetUp() override { ASSERT_EQ(TuiInputEventCreate(&event), EFI_SUCCESS); }
  void TearDown() override { event->methods->Destroy(event, 1); }
};

TEST_F(InputEventTest, APendingActionIsKeptWithoutReadingTheConsole) {
  KeyQueue keys(firmware);
  KeyQueue::waiting = {tui_test::Char(u'a'), tui_test::Char(u'b')};
  ASSERT_EQ(event->methods->GetAction(event), EFI_SUCCESS);
  ASSERT_EQ(event->actionType, INPUT_ACTION_KEY);
  EXPECT_EQ(event->action.key.UnicodeChar, u'a');

  KeyQueue::waiting = {tui_test::Char(u'c')};
  const int reads = KeyQueue::reads;
  ASSERT_EQ(event->methods->GetAction(event), EFI_SUCCESS);
  EXPECT_EQ(event->action.key.UnicodeChar, u'a');
  EXPECT_EQ(KeyQueue::reads, reads);
}

TEST_F(InputEventTest, TicksComeBeforeKeysAndCarryTheirCount) {
  KeyQueue keys(firmware);
  KeyQueue::waiting = {tui_test::Char(u'k')};
  firmware.AdvanceTime(3 * kInputTickPeriod);
  ASSERT_EQ(event->methods->GetAction(event), EFI_SUCCESS);
  ASSERT_EQ(event->actionType, INPUT_ACTION_TICK);
  EXPECT_EQ(event->action.ticks, 3u);
  EXPECT_EQ(event->tickCount, 0u);

  event->methods->ClearAction(event);
  ASSERT_EQ(event->methods->GetAction(event), EFI_SUCCESS);
  EXPECT_EQ(event->actionType, INPUT_ACTION_KEY);
  EXPECT_EQ(event->action.key.UnicodeChar, u'k');
}

TEST_F(InputEventTest, NoKeyWithinTheWaitLeavesNoAction) {
  {
    // No key-code interface at all: only ticks can come.
    EXPECT_EQ(event->methods->GetAction(event), EFI_UNSUPPORTED);
    EXPECT_EQ(event->actionType, INPUT_ACTION_NONE);
  }
  KeyQueue keys(firmware);
  KEY_CODE_RECORD stateOnly{};
  stateOnly.KeyToggleState = EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED;
  KeyQueue::waiting = {stateOnly};
  event->tickCount = 0;
  const uint64_t before = firmware.Now();
  EXPECT_EQ(event->methods->GetAction(event), EFI_UNSUPPORTED);
  EXPECT_EQ(event->actionType, INPUT_ACTION_NONE);
  event->tickCount = 0;
  EXPECT_EQ(event->methods->GetAction(event), EFI_UNSUPPORTED);
  // An empty wait lasts its 50 ms and no longer.
  EXPECT_GE(firmware.Now() - before, 500'000u);
  EXPECT_LE(firmware.Now() - before, 2 * 520'000u);
}

TEST(InputEvent, DestroyClosesTheTimerAndFreesTheRecord) {
  fake::FakeFirmware firmware;
  const size_t events = firmware.OpenEventCount();
  const size_t pool = firmware.LivePoolAllocations();
  TUI_INPUT_EVENT* event = nullptr;
  ASSERT_EQ(TuiInputEventCreate(&event), EFI_SUCCESS);
  EXPECT_EQ(firmware.OpenEventCount(), events + 1);
  EXPECT_EQ(event->methods->Destroy(event, 1), EFI_SUCCESS);
  EXPECT_EQ(firmware.OpenEventCount(), events);
  EXPECT_EQ(firmware.LivePoolAllocations(), pool);

  firmware.FailPoolAfter(0);
  TUI_INPUT_EVENT* none = nullptr;
  EXPECT_EQ(TuiInputEventCreate(&none), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
