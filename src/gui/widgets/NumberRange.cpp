#include "gui/widgets/NumberRange.h"

#include <algorithm>

#include "gui/widgets/ValueText.h"

namespace gui::widgets {
namespace {

bool Below(uint64_t a, uint64_t b, bool isSigned) {
  if (isSigned) return static_cast<int64_t>(a) < static_cast<int64_t>(b);
  return a < b;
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

// The digits of the number as CountDigits counts them, '-' included; the number 0 is still
// one character of text.
uint16_t NumberTextLength(uint64_t value, bool isSigned, uint8_t format) {
  if (format != NUMBER_FORMAT_SIGNED && format != NUMBER_FORMAT_UNSIGNED &&
      format != NUMBER_FORMAT_HEX)
    return 0;
  if (value == 0) return 1;
  return CountDigits(ValueBytes(value), format, isSigned ? VALUE_TYPE_INT64 : VALUE_TYPE_UINT64);
}

}  // namespace gui::widgets
