// Reading characters out of UTF-16 text: a high surrogate with a low one after it is one
// character of two units; a lone surrogate is a character of its own, as is every other unit.
#pragma once

#include <cstddef>
#include <string_view>

namespace canvas {

struct Utf16Character {
  char32_t code = 0;
  size_t units = 0;  // 0 past the end of the text
};

constexpr Utf16Character DecodeUtf16(std::u16string_view text, size_t at) {
  if (at >= text.size()) return {};
  const char16_t unit = text[at];
  if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
      text[at + 1] <= 0xDFFF)
    return {static_cast<char32_t>(((unit - 0xD800) << 10) + (text[at + 1] - 0xDC00) + 0x10000), 2};
  return {unit, 1};
}

}  // namespace canvas
