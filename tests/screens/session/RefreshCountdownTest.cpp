#include <gtest/gtest.h>

#include "screens/session/SetupSession.h"

namespace screens {
namespace {

forms::SETUP_CONTROL_RECORD Control(forms::SETUP_CONTROL_KIND kind, uint8_t interval) {
  forms::SETUP_CONTROL_RECORD control{};
  control.kind = static_cast<uint16_t>(kind);
  control.flags = static_cast<uint32_t>(interval) << forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT;
  return control;
}

// The stored IFR interval is five times the form's (an interval of 1 is stored as 5); a short
// interval must still refresh rather than never.
TEST(RefreshCountdown, ShortIntervalsStillRefresh) {
  using K = forms::SETUP_CONTROL_KIND;
  const struct {
    K kind;
    uint8_t interval;
    uint8_t itemInterval;
    uint8_t countdown;
  } cases[] = {
      {K::NUMERIC, 5, 0, 1},         {K::NUMERIC, 30, 0, 3},
      {K::NUMERIC, 0, 0, 0},         {K::NUMERIC, 5, 3, 3},
      {K::OPTION_SELECTOR, 9, 0, 1}, {K::DATE, 4, 0, 1},
      {K::DATE, 10, 0, 2},           {K::TIME, 0, 0, 0},
      {K::ACTION, 7, 0, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ControlRefreshCountdown(Control(c.kind, c.interval), c.itemInterval), c.countdown)
        << static_cast<int>(c.kind) << " interval " << int{c.interval};
  }
}

}  // namespace
}  // namespace screens
