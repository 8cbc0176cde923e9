#include "engine/hii/ColourEscape.h"

namespace {

constexpr char16_t kEscape = u'\x1b';
// Larger numbers are kept at this value, so that they never read as an empty number.
constexpr uint32_t kLargestNumber = 254;

uint8_t Stored(bool present, uint32_t number) {
  return present ? static_cast<uint8_t>(number) : kColourNumberUnset;
}

}  // namespace

uint32_t ParseAnsiColourEscape(const char16_t* text, COLOUR_ESCAPE& escape) {
  escape = {};
  if (text == nullptr || text[0] != kEscape || text[1] != u'[') return 0;
  uint32_t number = 0;
  bool present = false;
  uint32_t separators = 0;
  for (uint32_t i = 2; i < kColourEscapeMaxLength && text[i] != u'\0'; ++i) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      number = number * 10 + (c - u'0');
      if (number > kLargestNumber) number = kLargestNumber;
      present = true;
    } else if (c == u';') {
      if (separators == 0) escape.first = Stored(present, number);
      if (separators == 1) escape.second = Stored(present, number);
      ++separators;
      number = 0;
      present = false;
    } else if (c == u'm') {
      escape.last = Stored(present, number);
      return i;
    } else {
      return 0;
    }
  }
  return 0;
}

uint32_t ParseAnsiColourEscape(const char16_t* text, uint8_t* first, uint8_t* second,
                               uint8_t* last) {
  COLOUR_ESCAPE escape;
  uint32_t length = ParseAnsiColourEscape(text, escape);
  if (first != nullptr) *first = escape.first;
  if (second != nullptr) *second = escape.second;
  if (last != nullptr) *last = escape.last;
  return length;
}
