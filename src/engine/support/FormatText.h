// The engine's UCS-2 formatter. Directives: '%', then an optional '0' (pad with zeros), an
// optional width (decimal, or '*' for an int32 argument), an optional 'l', and a conversion:
//   %   a percent sign
//   s   a UCS-2 string            S, a  an ASCII string            c  one UCS-2 character
//   g   a pointer to a GUID, in lower case; G the same in upper case
//   r   a 64-bit status: its name ("EFI_NOT_FOUND"), else "Status Code(" hex ")"
//   d i signed decimal; x lower-case, X upper-case hexadecimal: int32 arguments, int64 with 'l'
//   p   a 64-bit value in upper-case hexadecimal
// Widths apply to numbers only, which are right-aligned in them. Any other character ends the
// directive without taking an argument and is printed as it is. A null string or GUID prints
// nothing.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/uefi/Base.h"

// Formats into `buffer` without a bound; the characters written without the terminator, or −1
// for a null buffer or format.
INTN FormatText(char16_t* buffer, const char16_t* format, ...);

// Formats into `buffer` of `size` characters with the terminator (0: no bound); the characters
// written without the terminator, or −1 for a null buffer or format.
INTN FormatTextN(char16_t* buffer, UINTN size, const char16_t* format, ...);

// Formats into `buffer` of `size` characters with the terminator (0: no bound), so at most
// size − 1 characters are written; the result is always terminated.
INTN FormatTextV(char16_t* buffer, UINTN size, const char16_t* format, va_list arguments);

// The formatted text of one screen line: at most kFormattedLineCharacters − 1 characters.
inline constexpr UINTN kFormattedLineCharacters = 160;
std::u16string FormatLine(const char16_t* format, ...);
