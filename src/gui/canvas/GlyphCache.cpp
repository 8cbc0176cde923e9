/*
 * Renders glyphs through FreeType on first request and keeps them in a map by face, size and
 * index. A miss is rendered before it is stored, and only successes are stored, so a refused glyph
 * is tried again at the next request. Returned pointers refer to map entries and die when the
 * cache is cleared, overflows or forgets their typeface.
 */
#include "gui/canvas/GlyphCache.h"

#include <algorithm>

namespace canvas {
namespace {

// The nine languages' texts use a few thousand glyphs at a few sizes; past this the cache
// starts over rather than grow without bound.
constexpr size_t kMaxGlyphs = 4096;

bool Render(const GlyphKey& key, CachedGlyph& glyph) {
  if (key.typeface == nullptr || !key.typeface->UseSize(key.size26d6)) return false;
  FT_Face face = key.typeface->Face();
  if (FT_Load_Glyph(face, key.index, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  // The slot's advance is 26.6, so 1024 brings it to 16.16: 10 pixels are 640 there and 655360
  // here.
  glyph.advance = static_cast<int32_t>(slot->advance.x * 1024);
  glyph.lsbDelta = static_cast<int32_t>(slot->lsb_delta);
  glyph.rsbDelta = static_cast<int32_t>(slot->rsb_delta);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  // A blank such as a space succeeds with its advance and an empty mask.
  if (bitmap.width == 0 || bitmap.rows == 0) return true;
  // FreeType measures bitmap_top upwards from the baseline, hence the negation for y down.
  const IRect bounds{slot->bitmap_left, -slot->bitmap_top,
                     slot->bitmap_left + static_cast<int32_t>(bitmap.width),
                     -slot->bitmap_top + static_cast<int32_t>(bitmap.rows)};
  if (!glyph.coverage.Allocate(bounds)) return false;
  for (uint32_t row = 0; row < bitmap.rows; ++row) {
    const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    std::copy_n(source, bitmap.width, glyph.coverage.Row(bounds.top + static_cast<int32_t>(row)));
  }
  return true;
}

}  // namespace

GlyphCache& GlyphCache::Instance() {
  static GlyphCache cache;
  return cache;
}

void GlyphCache::Forget(const Typeface* typeface) {
  std::erase_if(glyphs_,
                [typeface](const auto& entry) { return entry.first.typeface == typeface; });
}

const CachedGlyph* GlyphCache::Find(const GlyphKey& key) {
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
  CachedGlyph glyph;
  if (!Render(key, glyph)) return nullptr;
  if (glyphs_.size() >= kMaxGlyphs) glyphs_.clear();
  return &glyphs_.emplace(key, std::move(glyph)).first->second;
}

}  // namespace canvas
