// The limits of a number that a text field edits, widened to 64 bits with the value's own
// signedness, and the rules a typed or stepped number must keep: it lies between the limits
// (compared as the value's type, before it is narrowed to its width), it sits on the step
// counted from the minimum, and its text is never longer than the longer limit's.
#pragma once

#include <cstdint>
#include <optional>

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

}  // namespace gui::widgets
