// PNG files into premultiplied bitmaps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gui/canvas/Bitmap.h"

namespace canvas {

// True when the bytes start with the PNG signature.
bool LooksLikePng(std::span<const uint8_t> file);
// Nothing when the file is damaged, cut short, larger than 4096 pixels a side or the memory
// is not there.
std::optional<Bitmap> DecodePng(std::span<const uint8_t> file);

}  // namespace canvas
