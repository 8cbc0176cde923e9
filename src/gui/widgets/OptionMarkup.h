// Inline markup that other drivers put into option texts. A colour prefix shows the first n
// characters of the text in its own colours:
//   "[:C" sep NN sep TTTTTTTT sep BBBBBBBB sep text…      (NN, T…, B… hexadecimal)
// A status marker, the third option of a three-option list, is no choice but a status that
// the combo box shows in place of its value:
//   "[:" S sep NN sep L "xxxx" "]" text…                   (S 'N' = none, L colour letter)
// The texts come from outside: one too short for its header is plain text, and n never
// reaches past the characters present.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gui::widgets {

inline constexpr uint32_t STATUS_COLOR_RED = 0xFFFF0037;
inline constexpr uint32_t STATUS_COLOR_WHITE = 0xFFFFFFFF;
// Characters of a status text that are looked at.
inline constexpr size_t STATUS_TEXT_LIMIT = 128;

// '0'–'9' and 'A'–'F'; anything else, lower-case letters too, counts as 0.
constexpr uint32_t ParseHexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

struct ColorMarkup {
  std::u16string_view shown;  // the first n characters of the text
  uint32_t textColor = 0;
  uint32_t backgroundColor = 0;
};

// The prefix of a text that begins with "[:C" and holds the whole header; none otherwise.
std::optional<ColorMarkup> ParseColorMarkup(std::u16string_view text);

// The text of an option that may be absent: absent reads as empty.
constexpr std::u16string_view OptionText(const char16_t* text) {
  return text == nullptr ? std::u16string_view{} : std::u16string_view{text};
}

// Whether the text is shaped like a status marker ('[' ':' and ']' at index 12).
bool IsStatusMarker(std::u16string_view text);

struct StatusMarker {
  bool shown = false;
  std::u16string_view text;  // the first n characters of the status text
  uint32_t color = STATUS_COLOR_WHITE;
};

// The status that a marker option asks for; not shown for any text that is no marker.
StatusMarker ParseStatusMarker(std::u16string_view text);

}  // namespace gui::widgets
