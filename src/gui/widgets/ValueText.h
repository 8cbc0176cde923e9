// The value types of widget values and their conversions to and from UTF-16 text: formatting a
// value as text, parsing text back into a value, and counting the digits of a number. Values
// are handed in as the bytes of their buffer, so that a buffer too short for its type is read
// as no value instead of past its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gui/widgets/ValueBuffer.h"

namespace gui::widgets {

enum VALUE_TYPE : uint32_t {
  VALUE_TYPE_UINT8 = 101,
  VALUE_TYPE_UINT16 = 102,
  VALUE_TYPE_UINT32 = 103,
  VALUE_TYPE_UINT64 = 104,
  VALUE_TYPE_STRING = 105,
  VALUE_TYPE_OPTION = 106,  // index of the chosen option; option widgets read its first u16
  VALUE_TYPE_BOOLEAN = 107,
  VALUE_TYPE_DATE = 108,  // EFI_TIME
  VALUE_TYPE_TIME = 109,  // EFI_TIME
  VALUE_TYPE_INT8 = 110,
  VALUE_TYPE_INT16 = 111,
  VALUE_TYPE_INT32 = 112,
  VALUE_TYPE_INT64 = 113,
  VALUE_TYPE_PASSWORD = 114,
  VALUE_TYPE_STRING_ALT = 115,   // shown like a text, never parsed back
  VALUE_TYPE_TIME_HM = 116,      // EFI_TIME, hour and minute
  VALUE_TYPE_BOARD_VALUE = 117,  // a value the board read, shown as it stands
};

// The integer types, their width in bytes and whether they are signed.
bool IsIntegerType(uint32_t type);
bool IsSignedType(uint32_t type);
size_t IntegerWidth(uint32_t type);  // 0 for a type that is no integer
// The texts a widget shows as they are.
bool IsTextType(uint32_t type);

// The decimal text of the number with a leading '-' when negative, terminated; the exact text
// also for the most negative value. Returns the number of characters before the terminator.
inline constexpr size_t DECIMAL_TEXT_CHARS = 21;
size_t IntToDecimalText(int64_t value, std::span<char16_t, DECIMAL_TEXT_CHARS> out);

// An integer of any integer type widened to 64 bits: unsigned types zero-extended, signed
// ones sign-extended. Nothing for another type or a value shorter than its type.
std::optional<uint64_t> ReadTypedInteger(std::span<const uint8_t> value, uint32_t type);

// A newly allocated terminated text of the value; empty for a type that has no text, a value
// too short for its type, or a failed allocation.
ValueBuffer FormatValue(std::span<const uint8_t> value, uint32_t type, uint8_t displayFormat);
// The number case: signed decimal (0x00), unsigned decimal (0x10) or upper-case hexadecimal
// without prefix (0x20); any other display format gives an empty text.
ValueBuffer FormatNumber(std::span<const uint8_t> value, uint32_t type, uint8_t displayFormat);
// "HH:MM:SS" for a time, "HH:MM" for an hour-minute time; none for any other type.
ValueBuffer FormatTimeValue(std::span<const uint8_t> value, uint32_t type);

// Hexadecimal digits only (an empty text is 0); nothing for another character or a number
// that does not fit 64 bits.
std::optional<uint64_t> ParseHexText(std::u16string_view text);

enum PARSE_RESULT : uint8_t {
  PARSE_VALUE,      // `out` holds the new value
  PARSE_NO_VALUE,   // the text gives no value of the type: `out` is empty
  PARSE_UNCHANGED,  // booleans, dates and times are not parsed: `out` is as the caller left it
};

// Parses the text into a newly allocated value. A number becomes a 64-bit value whatever the
// type's width, read by the type's signedness and refused when it does not fit 64 bits, so that
// the caller checks its range on the whole number before it narrows it. Decimal text may start
// with blanks and one sign and ends at the first character that is no digit; hexadecimal text
// must be digits only. Texts, passwords and options are copied.
PARSE_RESULT ParseValue(std::u16string_view text, uint32_t type, uint8_t displayFormat,
                        ValueBuffer* out);

// The digits of the number in the display format: decimal of the value read as signed (one
// more for a '-'), decimal or hexadecimal of the value read as unsigned. 0 has no digits, and
// another display format or a value that is no number gives 0.
uint16_t CountDigits(std::span<const uint8_t> value, uint8_t displayFormat, uint32_t type);

// The value's buffer bytes, for callers that hold a number.
template <typename T>
std::span<const uint8_t> ValueBytes(const T& value) {
  return std::span(reinterpret_cast<const uint8_t*>(&value), sizeof(T));
}

}  // namespace gui::widgets
