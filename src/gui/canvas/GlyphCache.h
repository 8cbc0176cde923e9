// Rendered glyphs by face, size and glyph index, so that text is rasterised once per glyph.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "gui/canvas/Bitmap.h"
#include "gui/canvas/Typeface.h"

namespace canvas {

struct GlyphKey {
  const Typeface* typeface = nullptr;
  int32_t size26d6 = 0;
  uint32_t index = 0;
  bool operator==(const GlyphKey&) const = default;
  bool operator<(const GlyphKey& o) const {
    return std::tie(typeface, size26d6, index) < std::tie(o.typeface, o.size26d6, o.index);
  }
};

struct CachedGlyph {
  Mask coverage;         // bounds relative to the pen on the baseline (y down); may be empty
  int32_t advance = 0;   // 16.16 pixels
  int32_t lsbDelta = 0;  // 26.6: how hinting moved the left and right side bearings
  int32_t rsbDelta = 0;
};

class GlyphCache {
 public:
  static GlyphCache& Instance();
  // The glyph, rendered on first use; null when FreeType refuses it.
  const CachedGlyph* Find(const GlyphKey& key);
  void Clear() { glyphs_.clear(); }
  // Drops the glyphs of a typeface that goes away, so that none is served for a later one.
  void Forget(const Typeface* typeface);
  size_t Size() const { return glyphs_.size(); }

 private:
  std::map<GlyphKey, CachedGlyph> glyphs_;
};

}  // namespace canvas
