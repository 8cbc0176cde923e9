// Where the clock puts its three texts for an element of height H, at the screen's design
// scale: the date in the upper quarter, the time of day beside it, the weekday below. H is a
// screen height already, so only the design's own offsets are scaled.
#pragma once

#include <cstdint>

namespace gui::widgets {

struct ClockLabelBox {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

struct ClockLayout {
  ClockLabelBox date;
  ClockLabelBox time;
  ClockLabelBox weekday;
};

constexpr int32_t Scaled(int32_t design, float factor) {
  return static_cast<int32_t>(static_cast<float>(design) * factor);
}

constexpr ClockLayout LayOutClock(int32_t height, float hs, float vs) {
  const int32_t smallHeight = Scaled(15, vs);
  const int32_t timeHeight = Scaled(36, vs);
  ClockLayout layout{};
  layout.date = {0, height / 4 - smallHeight / 2 + Scaled(4, vs), Scaled(70, hs), smallHeight};
  layout.time = {Scaled(70, hs), height / 2 - timeHeight / 2 - Scaled(2, vs), Scaled(82, hs),
                 timeHeight};
  layout.weekday = {0, height / 4 + height / 2 - smallHeight / 2, Scaled(70, hs), smallHeight};
  return layout;
}

// At the design size nothing moves from where the design put it.
static_assert(LayOutClock(60, 1, 1).date.y == 15 - 7 + 4);
static_assert(LayOutClock(60, 1, 1).time.y == 30 - 18 - 2);
static_assert(LayOutClock(60, 1, 1).weekday.y == 15 + 30 - 7);

}  // namespace gui::widgets
