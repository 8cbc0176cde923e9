/*
 * Opens a scalable font from memory with FreeType, finds its glyphs and switches its active size.
 */
#include "gui/canvas/Typeface.h"

#include "gui/canvas/GlyphCache.h"

namespace canvas {

std::unique_ptr<Typeface> Typeface::FromMemory(std::span<const uint8_t> bytes) {
  FT_Library library = FreeTypeLibrary();
  if (library == nullptr || bytes.empty()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
    return nullptr;
  if ((face->face_flags & FT_FACE_FLAG_SCALABLE) == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::unique_ptr<Typeface>(new Typeface(face));
}

Typeface::~Typeface() {
  // The cache is told first, while the face is still open.
  GlyphCache::Instance().Forget(this);
  FT_Done_Face(face_);
}

uint32_t Typeface::GlyphIndex(char32_t character) const {
  return FT_Get_Char_Index(face_, character);
}

bool Typeface::UseSize(int32_t size26d6) const {
  if (size26d6 == activeSize_) return true;
  // At 72 dpi a point is a pixel, so 12 pixels are passed as 768. The size is remembered only on
  // success, so a refused one is tried again.
  if (size26d6 <= 0 || FT_Set_Char_Size(face_, 0, size26d6, 72, 72) != 0) return false;
  activeSize_ = size26d6;
  return true;
}

}  // namespace canvas
