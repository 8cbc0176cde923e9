// The limits of a number that a text field edits, widened to 64 bits with the value's own
// signedness, and the rules a typed or stepped number must keep: it lies between the limits
// (compared as the value's type, before it is narrowed to its width), it sits on the step
// counted from the minimum, and its text is never longer than the longer limit's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gui::widgets {

// The display formats of a number (the numeric question's display flags).
inline constexpr uint8_t NUMBER_FORMAT_SIGNED = 0x00;
inline constexpr uint8_t NUMBER_FORMAT_UNSIGNED = 0x10;
inline constexpr uint8_t NUMBER_FORMAT_HEX = 0x20;

struct NumberRange {
  bool isSigned = false;
  uint64_t minimum = 0;  // two's complement bits when signed
  uint64_t maximum = 0;
  uint64_t step = 0;
  uint8_t format = NUMBER_FORMAT_UNSIGNED;

  bool Contains(uint64_t value) const;
  // The value one step up or down, or none when that passes a limit or wraps around.
  std::optional<uint64_t> StepUp(uint64_t value) const;
  std::optional<uint64_t> StepDown(uint64_t value) const;
  // The value lowered onto the step grid that starts at the minimum (a value in range).
  uint64_t AlignToStep(uint64_t value) const;
  // Characters that an entry may hold: the longer of the two limits' texts, at least 1.
  uint16_t MaximumTextLength() const;
};

// Characters of a number's text in a display format ('-' included); 0 for an unknown format.
uint16_t NumberTextLength(uint64_t value, bool isSigned, uint8_t format);

// The number that an entry's text stands for, read by the range's signedness and format:
// hexadecimal digits only (empty reads 0), or decimal with leading blanks, one sign and the
// digits up to the first other character. None for a text the type cannot hold: a digit
// past the 64-bit range, a '-' before an unsigned number, an unknown format.
std::optional<uint64_t> ParseNumberText(std::u16string_view text, bool isSigned, uint8_t format);
// The text of a number in the range's format: decimal with '-' when signed and negative,
// or upper-case hexadecimal without prefix. Empty for an unknown format.
std::u16string FormatNumberText(uint64_t value, bool isSigned, uint8_t format);

}  // namespace gui::widgets
