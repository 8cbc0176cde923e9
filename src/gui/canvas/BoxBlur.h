// The blur behind elements that blur the screen image under them: a separable 21-tap box blur
// (radius 10) with the edge pixels repeated beyond the edges. The result is opaque.
#pragma once

#include <cstdint>

#include "gui/canvas/Bitmap.h"

namespace canvas {

inline constexpr int32_t BOX_BLUR_RADIUS = 10;

// Blurs the top-left width x height of the bitmap in place (clipped to the bitmap). False, with
// the bitmap unchanged, when memory for the work planes is short.
bool BoxBlur(Bitmap& bitmap, int32_t width, int32_t height);

}  // namespace canvas
