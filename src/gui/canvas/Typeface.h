// A TrueType font read from memory, with an optional fallback for the characters it lacks
// (the Latin face falls back to the face that holds the Chinese, Japanese and Korean ones).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gui/canvas/FreeTypeLibrary.h"

namespace canvas {

class Typeface {
 public:
  // The bytes stay the caller's and must outlive the typeface. Nothing when FreeType refuses
  // them.
  static std::unique_ptr<Typeface> FromMemory(std::span<const uint8_t> bytes);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  void SetFallback(const Typeface* fallback) { fallback_ = fallback; }
  const Typeface* Fallback() const { return fallback_; }

  // The glyph index of a character in this face alone, 0 when it has none.
  uint32_t GlyphIndex(char32_t character) const;
  // Makes the face's active size this many 26.6 pixels; false when FreeType refuses it.
  bool UseSize(int32_t size26d6) const;
  FT_Face Face() const { return face_; }

 private:
  explicit Typeface(FT_Face face) : face_(face) {}

  FT_Face face_;
  const Typeface* fallback_ = nullptr;
  mutable int32_t activeSize_ = 0;
};

}  // namespace canvas
