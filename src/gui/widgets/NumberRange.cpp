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

constexpr int32_t DigitValue(char16_t c, uint64_t base) {
  int32_t digit = -1;
  if (c >= u'0' && c <= u'9') digit = c - u'0';
  if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
  if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
  return digit >= 0 && static_cast<uint64_t>(digit) < base ? digit : -1;
}

// Accumulates digits into a magnitude; none when it passes the limit.
std::optional<uint64_t> Accumulate(std::u16string_view digits, uint64_t base, uint64_t limit) {
  uint64_t value = 0;
  for (char16_t c : digits) {
    const int32_t digit = DigitValue(c, base);
    if (digit < 0) break;
    if (value > (limit - static_cast<uint64_t>(digit)) / base) return std::nullopt;
    value = value * base + static_cast<uint64_t>(digit);
  }
  return value;
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) {
  for (char16_t c : text) {
    if (DigitValue(c, 16) < 0) return std::nullopt;
  }
  return Accumulate(text, 16, UINT64_MAX);
}

std::optional<uint64_t> ParseDecimalText(std::u16string_view text, bool isSigned) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  // A signed number reaches 2^63 below zero and 2^63 - 1 above it.
  const uint64_t limit = !isSigned ? UINT64_MAX : negative ? 1ull << 63 : INT64_MAX;
  const std::optional<uint64_t> magnitude = Accumulate(text.substr(at), 10, limit);
  if (!magnitude) return std::nullopt;
  if (!negative) return magnitude;
  if (!isSigned && *magnitude != 0) return std::nullopt;
  return 0 - *magnitude;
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

std::optional<uint64_t> ParseNumberText(std::u16string_view text, bool isSigned, uint8_t format) {
  switch (format) {
    case NUMBER_FORMAT_HEX:
      return ParseHexText(text);
    case NUMBER_FORMAT_SIGNED:
    case NUMBER_FORMAT_UNSIGNED:
      return ParseDecimalText(text, isSigned);
    default:
      return std::nullopt;
  }
}

std::u16string FormatNumberText(uint64_t value, bool isSigned, uint8_t format) {
  const bool hex = format == NUMBER_FORMAT_HEX;
  if (!hex && format != NUMBER_FORMAT_SIGNED && format != NUMBER_FORMAT_UNSIGNED) return {};
  const bool negative = !hex && isSigned && static_cast<int64_t>(value) < 0;
  uint64_t magnitude = negative ? 0 - value : value;
  const uint64_t base = hex ? 16 : 10;
  std::u16string text;
  do {
    const auto digit = static_cast<uint32_t>(magnitude % base);
    text.insert(text.begin(), static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10));
    magnitude /= base;
  } while (magnitude != 0);
  if (negative) text.insert(text.begin(), u'-');
  return text;
}

}  // namespace gui::widgets
