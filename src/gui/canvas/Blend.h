// Blending of horizontal spans into a row of premultiplied pixels. Everything the canvas draws
// ends in one of these; each has a fast path for opaque and for clear input.
#pragma once

#include <cstdint>

#include "gui/canvas/Color.h"

namespace canvas {

// One colour at one coverage over `count` pixels.
void BlendSolidSpan(Pixel* dst, int count, Pixel color, uint32_t coverage);
// One colour with a coverage byte per pixel.
void BlendMaskedSpan(Pixel* dst, const uint8_t* coverage, int count, Pixel color);
// Source pixels at a global alpha (0 to 255).
void BlendPixelSpan(Pixel* dst, const Pixel* src, int count, uint32_t alpha);
// Source pixels with a coverage byte per pixel.
void BlendMaskedPixelSpan(Pixel* dst, const Pixel* src, const uint8_t* coverage, int count);

}  // namespace canvas
