#include "gui/widgets/ClockLayout.h"

#include <gtest/gtest.h>

namespace gui::widgets {
namespace {

// On a taller mode the element's height is already scaled: the labels stay inside it, at
// the places the design gives, and only the design's own offsets grow.
TEST(ClockLayout, LabelsStayInsideAnElementScaledForATallerMode) {
  const float vs = 1024.0f / 768.0f;
  const int32_t height = Scaled(60, vs);  // 80
  const ClockLayout layout = LayOutClock(height, 1280.0f / 1024.0f, vs);
  EXPECT_EQ(layout.date.height, 20);
  EXPECT_EQ(layout.date.y, 20 - 10 + 5);
  EXPECT_EQ(layout.time.y, 40 - 24 - 2);
  EXPECT_EQ(layout.weekday.y, 20 + 40 - 10);
  EXPECT_EQ(layout.time.x, 87);
  for (const ClockLabelBox& box : {layout.date, layout.time, layout.weekday}) {
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.y + box.height, height);
  }
}

}  // namespace
}  // namespace gui::widgets
