/*
 * Turns a typeface and size into line metrics and cached glyphs; a character is resolved along the
 * fallback chain to a key, which the glyph cache then looks up or renders.
 */
#include "gui/canvas/Font.h"

#include <algorithm>

namespace canvas {

FontMetrics Font::Metrics() const {
  // UseSize has to come first, because the metrics are read from the face's current size.
  if (typeface_ == nullptr || !typeface_->UseSize(Size26d6())) return {};
  const FT_Size_Metrics& m = typeface_->Face()->size->metrics;
  const float ascender = static_cast<float>(m.ascender) / 64.0f;
  const float descender = static_cast<float>(-m.descender) / 64.0f;
  const float height = static_cast<float>(m.height) / 64.0f;
  return {-ascender, descender, std::max(0.0f, height - ascender - descender)};
}

GlyphKey Font::Resolve(char32_t character) const {
  for (const Typeface* face = typeface_; face != nullptr; face = face->Fallback()) {
    if (uint32_t index = face->GlyphIndex(character); index != 0) return {face, Size26d6(), index};
  }
  return {typeface_, Size26d6(), 0};
}

const CachedGlyph* Font::Glyph(char32_t character) const {
  if (typeface_ == nullptr) return nullptr;
  return GlyphCache::Instance().Find(Resolve(character));
}

}  // namespace canvas
