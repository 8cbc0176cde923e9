#include "gui/widgets/NumberRange.h"

#include <algorithm>

namespace gui::widgets {
namespace {

bool Below(uint64_t a, uint64_t b, bool isSigned) {
  if (isSigned) return static_cast<int64_t>(a) < static_cast<int64_t>(b);
  return a < b;
}

uint16_t DigitCount(uint64_t magnitude, uint64_t base) {
  uint16_t digits = 1;
  while (magnitude >= base) {
    magnitude /= base;
    ++digits;
  }
  return digits;
}

}  // namespace

bool NumberRange::Contains(uint64_t value) const {
  return !Below(value, minimum, isSigned) && !Below(maximum, value, isSigned);
}

std::optional<uint64_t> NumberRange::StepUp(uint64_t value) const {
  const uint64_t next = value + step;
  if (Below(next, value, isSigned) || Below(maximum, next, isSigned)) return std::nullopt;
  return next;
}

std::optional<uint64_t> NumberRange::StepDown(uint64_t value) const {
  const uint64_t next = value - step;
  if (Below(value, next, isSigned) || Below(next, minimum, isSigned)) return std::nullopt;
  return next;
}

uint64_t NumberRange::AlignToStep(uint64_t value) const {
  if (step == 0 || Below(value, minimum, isSigned)) return value;
  // The distance from the minimum is exact as an unsigned number for either signedness.
  return value - (value - minimum) % step;
}

uint16_t NumberRange::MaximumTextLength() const {
  const uint16_t longer = std::max(NumberTextLength(minimum, isSigned, format),
                                   NumberTextLength(maximum, isSigned, format));
  return std::max<uint16_t>(longer, 1);
}

uint16_t NumberTextLength(uint64_t value, bool isSigned, uint8_t format) {
  switch (format) {
    case NUMBER_FORMAT_SIGNED:
      if (isSigned && static_cast<int64_t>(value) < 0) return DigitCount(0 - value, 10) + 1;
      return DigitCount(value, 10);
    case NUMBER_FORMAT_UNSIGNED:
      return DigitCount(value, 10);
    case NUMBER_FORMAT_HEX:
      return DigitCount(value, 16);
    default:
      return 0;
  }
}

}  // namespace gui::widgets
