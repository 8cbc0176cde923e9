// The factors that take the 1024 × 768 design to the screen's mode (1.0 on the design's own
// mode and before the main window knows its size), for the sizes widgets build in.
#pragma once

#include <cstdint>

namespace gui::widgets {

float HorizontalScale();
float VerticalScale();
// The design length on the screen, truncated.
int32_t ScaleX(int32_t length);
int32_t ScaleY(int32_t length);

}  // namespace gui::widgets
