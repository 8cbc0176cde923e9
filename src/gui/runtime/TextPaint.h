// What text is measured and drawn with: the canvas paint, the font, and where a line's x base
// lies in its box.
#pragma once

#include <cstdint>

#include "gui/canvas/Font.h"
#include "gui/canvas/Paint.h"

namespace gui {

enum class TextAlign : uint8_t { kLeft, kCentre, kRight };

struct TextPaint {
  canvas::Paint paint;
  canvas::Font font;
  TextAlign align = TextAlign::kLeft;

  float TextSize() const { return font.Size(); }
};

}  // namespace gui
