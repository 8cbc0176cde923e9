// The clock: its texts follow the platform's time on every tick, and only a press reports.
#include "gui/widgets/Clock.h"

#include <gtest/gtest.h>

#include "engine/input/KeyMap.h"
#include "platform/Firmware.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

// GetTime is a plain function pointer with no context argument, so the time it hands out has to
// live outside the fixture.
EFI_TIME gNow{};

EFI_STATUS EFIAPI ReadNow(EFI_TIME* time, EFI_TIME_CAPABILITIES*) {
  *time = gNow;
  return EFI_SUCCESS;
}

class ClockTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    // Drops timers that an earlier test may have left in the shared list, so Tick() reaches this
    // test's clock alone.
    CTimerList::Instance().Reset();
    platform::RuntimeServices().GetTime = &ReadNow;
    // Cleared first because the variable outlives a test. The time is complete before a clock is
    // made, since its first texts are checked without a tick.
    gNow = {};
    gNow.Year = 2026;
    gNow.Month = 12;
    gNow.Day = 26;  // a Saturday
    gNow.Hour = 23;
    gNow.Minute = 59;
    gNow.Second = 59;
  }
  CClock* Clock() {
    auto* clock = Owned(Make<CClock>(10, 10, 176, 60));
    AttributeList attributes;
    attributes.Int(ATTR_TEXT_COLOR, static_cast<int32_t>(0xFFFFFFFF));
    clock->ApplyAttributes(attributes.Head());
    return clock;
  }
};

TEST_F(ClockTest, TheNextTickAfterSaturdayMidnightShowsSunday) {
  CClock* clock = Clock();
  EXPECT_EQ(clock->DateLabel().Text(), u"12/26/2026");
  EXPECT_EQ(clock->TimeLabel().Text(), u"23:59");
  EXPECT_EQ(clock->WeekdayLabel().Text(), u"Saturday");
  gNow.Day = 27;
  gNow.Hour = 0;
  gNow.Minute = 0;
  gNow.Second = 0;
  // The changed time reaches the labels through this tick; the clock is not told of it in any
  // other way.
  CTimerList::Instance().Tick();
  EXPECT_EQ(clock->DateLabel().Text(), u"12/27/2026");
  EXPECT_EQ(clock->TimeLabel().Text(), u"00:00");
  EXPECT_EQ(clock->WeekdayLabel().Text(), u"Sunday");
}

TEST_F(ClockTest, HoveringTheButtonIsNoPressButPressingItIs) {
  CClock* clock = Clock();
  clock->Button().OnPointerOver(1, 1, 0, nullptr);
  clock->Button().OnPointerLeave(40, 1, 0, nullptr);
  EXPECT_TRUE(log_.reports.empty());
  clock->Button().OnKey(KEYCODE_ENTER);
  EXPECT_TRUE(clock->OnKey(KEYCODE_ENTER));
  clock->OnClick(5, 5, 1, nullptr);
  // Three presses by three routes: a key on the inner button, a key on the clock and a click on
  // the clock. The inner button's press is passed on once, not doubled.
  EXPECT_EQ(log_.Codes(),
            (std::vector<int32_t>{ITEM_EVENT_ACTIVATE, ITEM_EVENT_ACTIVATE, ITEM_EVENT_ACTIVATE}));
}

TEST_F(ClockTest, TheTimerGoesWithTheClock) {
  CClock* clock = Clock();
  // The id is the row number with a flag bit added. The row is worked out now because the clock
  // must not be touched after RemoveChild.
  const uint32_t row = clock->TimerId() & ~TIMER_ID_FLAG;
  ASSERT_NE(clock->TimerId(), TIMER_ID_NONE);
  EXPECT_EQ(CTimerList::Instance().callbackTimers[row].used, 1);
  container_->RemoveChild(clock->GetElement());
  EXPECT_EQ(CTimerList::Instance().callbackTimers[row].used, 0);
  CTimerList::Instance().Tick();  // and nothing ticks a clock that is gone
}

TEST_F(ClockTest, Sheet) {
  CClock* clock = Clock();
  clock->GetElement()->SetBackgroundColor(0xFF203040);
  WriteSheet("clock");
  // White is the text colour, so finding it inside the clock's box shows that a label was drawn.
  EXPECT_TRUE(ScreenHas(10, 10, 176, 60, 0xFFFFFFFF));
}

}  // namespace
}  // namespace gui::widgets::test
