// Measuring and breaking UTF-16 text in 16.16 fixed point, from the glyph cache's advances and
// the side-bearing deltas that hinting leaves (automatic kerning).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/canvas/Utf16.h"
#include "gui/runtime/TextPaint.h"

namespace gui {

// Any code unit from 1 to 32.
constexpr bool IsSpaceLike(char32_t c) { return c >= 1 && c <= 32; }

// The character at `at` and how many units it takes (canvas::DecodeUtf16).
using TextCharacter = canvas::Utf16Character;
constexpr TextCharacter CharacterAt(std::u16string_view text, size_t at) {
  return canvas::DecodeUtf16(text, at);
}

// The 16.16 width of a text.
int64_t MeasureTextWidthFixed(std::u16string_view text, const TextPaint& paint);
// Whole pixels, truncated toward zero.
int32_t MeasureTextWidth(std::u16string_view text, const TextPaint& paint);
// Units up to and including the first character at which the running width reaches the
// limit; the whole text when it never does.
size_t FitTextToWidth(std::u16string_view text, const TextPaint& paint, float width);
// The text as one line of the width shows it: the text itself when it fits, otherwise the
// longest start of it that fits together with a closing ellipsis, spaces before the ellipsis
// dropped (the ellipsis alone when nothing else fits).
std::u16string ElideToWidth(std::u16string_view text, const TextPaint& paint, float width);
// Units of the first line when the text is broken at words to the width. A line feed or NUL
// always ends a line and belongs to it.
size_t BreakLineAtWord(std::u16string_view text, const TextPaint& paint, float width);

}  // namespace gui
