// Colour escape sequences in the engine's texts: ESC "[" n ";" n ";" n "m", each number
// optional ("\x1b[1;33;m" before a highlighted help line).
#pragma once

#include <cstdint>

// A number left empty in the sequence.
inline constexpr uint8_t kColourNumberUnset = 255;
// Characters looked at from ESC on; a sequence is at most this long up to its "m".
inline constexpr uint32_t kColourEscapeMaxLength = 10;

struct COLOUR_ESCAPE {
  uint8_t first = kColourNumberUnset;   // ended by the first ';'
  uint8_t second = kColourNumberUnset;  // ended by the second ';'
  uint8_t last = kColourNumberUnset;    // directly before 'm'
};

// The number of characters before the closing 'm', or 0 when `text` does not start a
// well-formed sequence (the outputs are then unspecified).
uint32_t ParseAnsiColourEscape(const char16_t* text, uint8_t* first, uint8_t* second,
                               uint8_t* last);
// The same into one record.
uint32_t ParseAnsiColourEscape(const char16_t* text, COLOUR_ESCAPE& escape);
