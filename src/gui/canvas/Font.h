// A typeface at a text size: the metrics that text layout reads and the glyphs the canvas
// draws. Without a typeface a font measures and draws nothing.
#pragma once

#include <cstdint>

#include "gui/canvas/Geometry.h"
#include "gui/canvas/GlyphCache.h"
#include "gui/canvas/Typeface.h"

namespace canvas {

struct FontMetrics {
  float ascent = 0;   // above the baseline, so negative
  float descent = 0;  // below the baseline, positive
  float leading = 0;  // extra space between lines
};

class Font {
 public:
  Font() = default;
  Font(const Typeface* typeface, float size) : typeface_(typeface), size_(size) {}

  const Typeface* GetTypeface() const { return typeface_; }
  float Size() const { return size_; }
  int32_t Size26d6() const { return RoundToInt(size_ * 64.0f); }

  FontMetrics Metrics() const;
  // The cached glyph of a character, from the first face of the fallback chain that has it;
  // null when there is no typeface or FreeType refused the glyph.
  const CachedGlyph* Glyph(char32_t character) const;
  // Which face and index draw the character (the primary face's missing-glyph box when none
  // of the chain has it).
  GlyphKey Resolve(char32_t character) const;

 private:
  const Typeface* typeface_ = nullptr;
  float size_ = 12;
};

}  // namespace canvas
