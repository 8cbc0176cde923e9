// UCS-2 text routines of the engine and the front end. Strings are NUL-terminated.
#pragma once

#include <string_view>

#include "platform/uefi/Base.h"

// Appends `source` to `destination`, whose buffer the caller has made large enough.
char16_t* AppendString(char16_t* destination, const char16_t* source);

// "a" to "z" as "A" to "Z"; every other character, accented letters too, as it is. Passwords
// are kept and compared in this case.
constexpr char16_t UpperCaseLetter(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// UpperCaseLetter over the first `count` characters of `text`, in place (nothing for null).
void ConvertToUpperCase(char16_t* text, size_t count);

// Compares at most `count` characters: 0 when they are equal (or both texts end within them),
// else the difference of the first unequal pair taken as unsigned 16-bit values.
int32_t CompareStringN(const char16_t* first, const char16_t* second, UINTN count);

// The first occurrence of `pattern` in `text`, or null; an empty pattern gives `text`.
char16_t* FindSubstring(const char16_t* text, const char16_t* pattern);

// Writes the digits of `value` least significant first ('a' to 'f' above 9), NUL-terminated,
// and returns the last character written. Radix 10 writes the magnitude of a negative value and
// then '-'; other radices take the value as it is when `is64Bit`, else its low 32 bits. The
// buffer needs room for 66 characters in radix 2. A radix outside 2 to 16 writes only the
// terminator and gives null.
char16_t* IntegerToDigits(int64_t value, char16_t* buffer, uint32_t radix, bool is64Bit);

// Blanks and tabs, one optional '-', one optional '+', then decimal digits up to the first
// other character (stored in *end when `end` is not null). Clamps to the int32 range.
int32_t ParseWideInteger(const char16_t* text, const char16_t** end);

// New pool copies of ASCII text and ASCII copies of UCS-2 text (language codes);
// null when the pool is exhausted. A character outside ASCII becomes '?' in an ASCII copy.
char* CopyAsciiString(std::string_view text);
char* CopyNarrowString(std::u16string_view text);
