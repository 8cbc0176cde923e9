#include "gui/runtime/TextMeasure.h"

#include <algorithm>

namespace gui {
namespace {

// Walks the characters of a text, summing advances with automatic kerning.
class WidthWalker {
 public:
  explicit WidthWalker(const TextPaint& paint) : paint_(paint) {}

  // Adds the character and returns the running 16.16 width.
  int64_t Add(char32_t c) {
    const canvas::CachedGlyph* glyph = paint_.font.Glyph(c);
    if (glyph == nullptr) return width_;
    const int32_t kerning = ((glyph->lsbDelta - previousRsbDelta_ + 32) >> 6) * 65536;
    width_ += glyph->advance + kerning;
    previousRsbDelta_ = glyph->rsbDelta;
    return width_;
  }
  int64_t Width() const { return width_; }

 private:
  const TextPaint& paint_;
  int64_t width_ = 0;
  int32_t previousRsbDelta_ = 0;
};

int64_t Limit(float width) { return static_cast<int64_t>(width * 65536.0f); }

}  // namespace

int64_t MeasureTextWidthFixed(std::u16string_view text, const TextPaint& paint) {
  WidthWalker walker(paint);
  for (size_t i = 0; i < text.size();) {
    const TextCharacter c = CharacterAt(text, i);
    walker.Add(c.code);
    i += c.units;
  }
  return walker.Width();
}

int32_t MeasureTextWidth(std::u16string_view text, const TextPaint& paint) {
  return static_cast<int32_t>(MeasureTextWidthFixed(text, paint) / 65536);
}

size_t FitTextToWidth(std::u16string_view text, const TextPaint& paint, float width) {
  const int64_t limit = Limit(width);
  WidthWalker walker(paint);
  for (size_t i = 0; i < text.size();) {
    const TextCharacter c = CharacterAt(text, i);
    i += c.units;
    if (walker.Add(c.code) >= limit) return i;
  }
  return text.size();
}

std::u16string ElideToWidth(std::u16string_view text, const TextPaint& paint, float width) {
  constexpr char16_t kEllipsis = u'\u2026';
  const int64_t limit = Limit(width);
  if (MeasureTextWidthFixed(text, paint) <= limit) return std::u16string(text);
  WidthWalker walker(paint);
  size_t kept = 0;
  for (size_t i = 0; i < text.size();) {
    const TextCharacter c = CharacterAt(text, i);
    walker.Add(c.code);
    WidthWalker closed = walker;
    if (closed.Add(kEllipsis) > limit) break;
    i += c.units;
    kept = i;
  }
  while (kept > 0 && IsSpaceLike(text[kept - 1])) --kept;
  std::u16string shown(text.substr(0, kept));
  shown.push_back(kEllipsis);
  return shown;
}

size_t BreakLineAtWord(std::u16string_view text, const TextPaint& paint, float width) {
  const size_t hardEnd = text.find_first_of(std::u16string_view(u"\0\n", 2));
  const size_t byLineFeed = hardEnd == std::u16string_view::npos ? text.size() : hardEnd + 1;
  const int64_t limit = Limit(width);
  WidthWalker walker(paint);
  size_t wordStart = 0;
  bool previousSpace = true;
  size_t line = text.size();
  for (size_t i = 0; i < text.size();) {
    const TextCharacter c = CharacterAt(text, i);
    const bool space = IsSpaceLike(c.code);
    if (!space && previousSpace) wordStart = i;
    previousSpace = space;
    if (walker.Add(c.code) > limit) {
      if (space) {
        line = i + c.units;
        while (line < text.size() && IsSpaceLike(text[line])) ++line;
      } else if (wordStart != 0) {
        line = wordStart;
      } else if (i == 0) {
        line = c.units;
      } else {
        line = i;
      }
      break;
    }
    i += c.units;
  }
  return std::min(byLineFeed, line);
}

}  // namespace gui
