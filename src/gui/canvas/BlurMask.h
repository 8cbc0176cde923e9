// Blurring of coverage masks, for the blurred frames, glows and shadows of shapes and text.
#pragma once

#include "gui/canvas/Bitmap.h"
#include "gui/canvas/Paint.h"

namespace canvas {

// How far a blur of this sigma reaches beyond the shape, in whole pixels.
int32_t BlurExtent(float sigma);

// Replaces `mask` by its blur, combined with the sharp mask as the style says. The mask must
// hold the shape with BlurExtent(sigma) pixels of margin. False when memory is short; the mask
// is then unchanged.
bool BlurMask(Mask& mask, const BlurMaskFilter& filter);

}  // namespace canvas
