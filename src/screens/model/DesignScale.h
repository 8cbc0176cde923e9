// The screen the front end draws on and the factors that take the 1024 x 768 design to it.
#pragma once

#include <cstdint>

namespace screens {

inline constexpr uint32_t kDesignWidth = 1024;
inline constexpr uint32_t kDesignHeight = 768;

struct ScreenGeometry {
  uint32_t width = 0;
  uint32_t height = 0;
  float horizontal = 1.0f;  // width / 1024
  float vertical = 1.0f;    // height / 768
};

ScreenGeometry& Geometry();

// Records the mode's size; the factors stay exactly 1.0 on the design's own mode.
void SetScreenGeometry(uint32_t width, uint32_t height);

}  // namespace screens
