/*
 * Number parsing, formatting and string copies over pool memory. The four public copy functions
 * share one template, which differs only in the character types it reads and writes.
 */
#include "engine/text/TextStrings.h"

#include "engine/support/FormatText.h"
#include "platform/Pool.h"

namespace {

// The digit's value in base 16, or 16 for any other character.
uint32_t HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 16;
}

// Stops at the first character that is no digit of the base, so "12x" gives 12. HexDigit's 16 for
// other characters ends the loop in both bases. A value too large for 64 bits wraps.
uint64_t ReadDigits(const char16_t* text, uint32_t base) {
  uint64_t value = 0;
  for (; *text != u'\0'; ++text) {
    uint32_t digit = HexDigit(*text);
    if (digit >= base) break;
    value = value * base + digit;
  }
  return value;
}

template <typename To, typename From>
To* Duplicate(const From* text) {
  if (text == nullptr) return nullptr;
  size_t length = 0;
  while (text[length] != From{0}) ++length;
  auto copy = platform::MakePoolArray<To>(length + 1);
  if (!copy) return nullptr;
  // Going from char16_t to char, the cast keeps only the low byte.
  for (size_t i = 0; i < length; ++i) copy.get()[i] = static_cast<To>(text[i]);
  return copy.release();
}

}  // namespace

uint64_t ParseNumber(const char16_t* text, uint32_t base) {
  if (text == nullptr) return 0;
  switch (base) {
    case NUMBER_BASE_DECIMAL:
      return ReadDigits(text, 10);
    case NUMBER_BASE_HEX:
      return ReadDigits(text, 16);
    case NUMBER_BASE_SIGNED_DECIMAL: {
      bool negative = *text == u'-';
      uint64_t magnitude = ReadDigits(negative ? text + 1 : text, 10);
      // A negative number comes back in two's complement: "-5" gives 0xFFFFFFFFFFFFFFFB, which a
      // caller casts to a signed type.
      return negative ? 0 - magnitude : magnitude;
    }
    default:
      return 0;
  }
}

char16_t* FormatTwoDigits(uint64_t number, char16_t* buffer) {
  // 5 becomes "05" and 123 stays "123".
  FormatString(buffer, 11, number > 9 ? u"%ld" : u"0%ld", static_cast<int64_t>(number));
  return buffer;
}

UINTN FormatString(char16_t* buffer, UINTN size, const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  INTN written = FormatTextV(buffer, size, format, arguments);
  va_end(arguments);
  // The result is unsigned, so a negative result from the formatter is reported as 0 characters.
  return written < 0 ? 0 : static_cast<UINTN>(written);
}

char16_t* DuplicateString(const char16_t* text) { return Duplicate<char16_t>(text); }
char* DuplicateAsciiString(const char* text) { return Duplicate<char>(text); }
char16_t* DuplicateAsciiAsUnicode(const char* text) {
  // Widened as unsigned bytes, so that bytes above 0x7F stay themselves.
  if (text == nullptr) return nullptr;
  return Duplicate<char16_t>(reinterpret_cast<const unsigned char*>(text));
}
char* DuplicateUnicodeAsAscii(const char16_t* text) { return Duplicate<char>(text); }
