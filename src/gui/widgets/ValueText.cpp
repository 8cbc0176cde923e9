#include "gui/widgets/ValueText.h"

#include <array>
#include <limits>

#include "gui/widgets/BoundData.h"
#include "platform/ByteReader.h"
#include "platform/uefi/Base.h"

namespace gui::widgets {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// The digits of an unsigned number in the base, most significant first.
size_t UnsignedText(uint64_t value, uint32_t base, std::span<char16_t> out) {
  std::array<char16_t, 64> reversed{};
  size_t n = 0;
  do {
    reversed[n++] = kHexDigits[value % base];
    value /= base;
  } while (value != 0);
  for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// Appends the number with at least `width` digits, zeros in front.
void AppendPadded(size_t width, uint32_t value, char16_t* text, size_t* length) {
  std::array<char16_t, 10> digits{};
  const size_t n = UnsignedText(value, 10, digits);
  for (size_t i = n; i < width; ++i) text[(*length)++] = u'0';
  for (size_t i = 0; i < n; ++i) text[(*length)++] = digits[i];
}

ValueBuffer TextBuffer(std::u16string_view text) { return ValueBuffer::FromText(text); }

std::optional<EFI_TIME> ReadTime(std::span<const uint8_t> value) {
  return platform::ByteReader(value).Read<EFI_TIME>(0);
}

// Fields joined by the separator, each of at least two digits except a first four-digit year.
ValueBuffer JoinFields(std::span<const uint32_t> fields, std::span<const uint8_t> widths,
                       char16_t separator) {
  std::array<char16_t, 32> text{};
  size_t length = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) text[length++] = separator;
    AppendPadded(widths[i], fields[i], text.data(), &length);
  }
  return TextBuffer({text.data(), length});
}

// Decimal text as C's conversion reads it: blanks, one sign, then digits up to the first
// other character. Nothing when the number leaves the type's 64-bit range.
std::optional<uint64_t> ParseDecimal(std::u16string_view text, bool isSigned) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const uint64_t digit = text[i] - u'0';
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (!isSigned) {
    if (negative && magnitude != 0) return std::nullopt;  // no negative unsigned numbers
    return magnitude;
  }
  constexpr uint64_t kLargest = std::numeric_limits<int64_t>::max();
  if (magnitude > kLargest + (negative ? 1 : 0)) return std::nullopt;
  return negative ? ~magnitude + 1 : magnitude;
}

ValueBuffer NumberBuffer(uint64_t value) { return ValueBuffer::FromBytes(&value, sizeof(value)); }

}  // namespace

bool IsIntegerType(uint32_t type) { return IntegerWidth(type) != 0; }

bool IsSignedType(uint32_t type) { return type >= VALUE_TYPE_INT8 && type <= VALUE_TYPE_INT64; }

size_t IntegerWidth(uint32_t type) {
  switch (type) {
    case VALUE_TYPE_UINT8:
    case VALUE_TYPE_INT8:
      return 1;
    case VALUE_TYPE_UINT16:
    case VALUE_TYPE_INT16:
      return 2;
    case VALUE_TYPE_UINT32:
    case VALUE_TYPE_INT32:
      return 4;
    case VALUE_TYPE_UINT64:
    case VALUE_TYPE_INT64:
      return 8;
    default:
      return 0;
  }
}

bool IsTextType(uint32_t type) {
  return type == VALUE_TYPE_STRING || type == VALUE_TYPE_OPTION || type == VALUE_TYPE_PASSWORD ||
         type == VALUE_TYPE_STRING_ALT || type == VALUE_TYPE_BOARD_VALUE;
}

size_t IntToDecimalText(int64_t value, std::span<char16_t, DECIMAL_TEXT_CHARS> out) {
  // The magnitude in unsigned arithmetic, so that the most negative value has one too.
  const uint64_t magnitude =
      value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
  size_t n = 0;
  if (value < 0) out[n++] = u'-';
  n += UnsignedText(magnitude, 10, out.subspan(n));
  out[n] = u'\0';
  return n;
}

std::optional<uint64_t> ReadTypedInteger(std::span<const uint8_t> value, uint32_t type) {
  const platform::ByteReader reader(value);
  switch (type) {
    case VALUE_TYPE_UINT8:
      return reader.Read<uint8_t>(0);
    case VALUE_TYPE_UINT16:
      return reader.Read<uint16_t>(0);
    case VALUE_TYPE_UINT32:
      return reader.Read<uint32_t>(0);
    case VALUE_TYPE_UINT64:
    case VALUE_TYPE_INT64:
      return reader.Read<uint64_t>(0);
    default:
      break;
  }
  std::optional<int64_t> wide;
  if (type == VALUE_TYPE_INT8) {
    if (auto v = reader.Read<int8_t>(0)) wide = *v;
  } else if (type == VALUE_TYPE_INT16) {
    if (auto v = reader.Read<int16_t>(0)) wide = *v;
  } else if (type == VALUE_TYPE_INT32) {
    if (auto v = reader.Read<int32_t>(0)) wide = *v;
  }
  if (!wide) return std::nullopt;
  return static_cast<uint64_t>(*wide);
}

ValueBuffer FormatNumber(std::span<const uint8_t> value, uint32_t type, uint8_t displayFormat) {
  const auto number = ReadTypedInteger(value, type);
  if (!number) return {};
  std::array<char16_t, DECIMAL_TEXT_CHARS> text{};
  size_t length = 0;
  switch (displayFormat) {
    case DISPLAY_INT_DEC:
      length = IntToDecimalText(static_cast<int64_t>(*number), text);
      break;
    case DISPLAY_UINT_DEC:
      length = UnsignedText(*number, 10, text);
      break;
    case DISPLAY_UINT_HEX:
      length = UnsignedText(*number, 16, text);
      break;
    default:
      break;
  }
  return TextBuffer({text.data(), length});
}

ValueBuffer FormatTimeValue(std::span<const uint8_t> value, uint32_t type) {
  if (type != VALUE_TYPE_TIME && type != VALUE_TYPE_TIME_HM) return {};
  const auto time = ReadTime(value);
  if (!time) return {};
  const uint32_t fields[] = {time->Hour, time->Minute, time->Second};
  const uint8_t widths[] = {2, 2, 2};
  const size_t count = type == VALUE_TYPE_TIME ? 3 : 2;
  return JoinFields(std::span(fields, count), widths, u':');
}

ValueBuffer FormatValue(std::span<const uint8_t> value, uint32_t type, uint8_t displayFormat) {
  if (IsIntegerType(type)) return FormatNumber(value, type, displayFormat);
  if (IsTextType(type)) {
    const size_t capacity = value.size() / sizeof(char16_t);
    const auto* chars = reinterpret_cast<const char16_t*>(value.data());
    size_t length = 0;
    while (length < capacity && chars[length] != u'\0') ++length;
    return TextBuffer({chars, length});
  }
  switch (type) {
    case VALUE_TYPE_BOOLEAN: {
      if (value.empty()) return {};
      return TextBuffer(value[0] != 0 ? u"1" : u"0");
    }
    case VALUE_TYPE_DATE: {
      const auto time = ReadTime(value);
      if (!time) return {};
      const uint32_t fields[] = {time->Month, time->Day, time->Year};
      const uint8_t widths[] = {2, 2, 4};
      return JoinFields(fields, widths, u'/');
    }
    case VALUE_TYPE_TIME:
    case VALUE_TYPE_TIME_HM:
      return FormatTimeValue(value, type);
    default:
      return {};
  }
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) {
  uint64_t value = 0;
  for (char16_t c : text) {
    uint64_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else {
      return std::nullopt;
    }
    if (value > (std::numeric_limits<uint64_t>::max() >> 4)) return std::nullopt;
    value = (value << 4) | digit;
  }
  return value;
}

PARSE_RESULT ParseValue(std::u16string_view text, uint32_t type, uint8_t displayFormat,
                        ValueBuffer* out) {
  if (type == VALUE_TYPE_BOOLEAN || type == VALUE_TYPE_DATE || type == VALUE_TYPE_TIME)
    return PARSE_UNCHANGED;
  *out = ValueBuffer();
  if (IsIntegerType(type)) {
    const auto number = displayFormat == DISPLAY_UINT_HEX ? ParseHexText(text)
                                                          : ParseDecimal(text, IsSignedType(type));
    if (!number) return PARSE_NO_VALUE;
    *out = NumberBuffer(*number);
  } else if (type == VALUE_TYPE_STRING || type == VALUE_TYPE_OPTION ||
             type == VALUE_TYPE_PASSWORD) {
    *out = TextBuffer(text);
  }
  return *out ? PARSE_VALUE : PARSE_NO_VALUE;
}

uint16_t CountDigits(std::span<const uint8_t> value, uint8_t displayFormat, uint32_t type) {
  const auto number = ReadTypedInteger(value, type);
  if (!number) return 0;
  uint64_t magnitude = *number;
  uint16_t digits = 0;
  uint32_t base = 10;
  if (displayFormat == DISPLAY_INT_DEC) {
    const auto signedValue = static_cast<int64_t>(*number);
    if (signedValue < 0) {
      magnitude = ~*number + 1;
      digits = 1;
    }
  } else if (displayFormat == DISPLAY_UINT_HEX) {
    base = 16;
  } else if (displayFormat != DISPLAY_UINT_DEC) {
    return 0;
  }
  for (; magnitude != 0; magnitude /= base) ++digits;
  return digits;
}

}  // namespace gui::widgets
