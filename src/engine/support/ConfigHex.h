// The hexadecimal forms of HII configuration strings:
//  - NAME= is the variable name, 4 digits per UCS-2 character, most significant first, written
//    in lower case;
//  - GUID= and PATH= are bytes in memory order, 2 lower-case digits per byte;
//  - a numeric VALUE= of up to 8 bytes is the number itself, most significant digit first,
//    upper case; a longer VALUE= is a UCS-2 string, 4 upper-case digits per character.
// The decoders accept both cases. A routine that reports BUFFER_TOO_SMALL also gives the size
// it needs and writes nothing. Sizes are in bytes unless they say characters.
#pragma once

#include "platform/uefi/Base.h"

// The number of hex digits at the start of `text`.
UINTN CountHexDigits(const char16_t* text);

// The leading hex digits of `text` as one little-endian number: the last digit is the low
// nibble of byte 0. Needs ceil(digits / 2) bytes; no digits gives size 0 and SUCCESS.
EFI_STATUS ParseHexNumberBytes(uint8_t* bytes, UINTN* size, const char16_t* text,
                               UINTN* digitCount);
// The leading hex digits of `text`, four to a UCS-2 character, most significant first (a short
// last group is a character of its own value). Writes no terminator.
EFI_STATUS DecodeConfigHexChars(char16_t* characters, UINTN* size, const char16_t* text,
                                UINTN* digitCount);
// The bytes as a little-endian number of `digitCount` upper-case digits, most significant
// first, then NUL; *length receives the digit count. `text` holds digitCount + 1 characters.
EFI_STATUS BytesToHexNumberText(char16_t* text, UINTN* length, const uint8_t* bytes,
                                UINTN byteCount, UINTN digitCount);
// A new VALUE= text for `byteCount` bytes (see above; a string value ends at its first NUL).
// *size receives the text's size with its terminator.
EFI_STATUS EncodeConfigHexValue(char16_t** text, UINTN* size, const uint8_t* value,
                                UINTN byteCount);
// The NAME= text of `name`; needs characters × 8 + 2 bytes.
EFI_STATUS EncodeStringAsConfigHex(char16_t* text, UINTN* size, const char16_t* name);
// The GUID= or PATH= text of `count` bytes; `text` holds 2 × count + 1 characters.
EFI_STATUS EncodeBytesAsConfigHex(char16_t* text, const uint8_t* bytes, UINTN count);

// A NAME= value back to UCS-2, until a group of four is incomplete or *capacity − 1 characters
// are written; then a terminator. *capacity (in characters) receives the character count.
void DecodeConfigName(const char16_t* hex, UINTN* capacity, char16_t* name);
// `digitCount` digits of a GUID= or PATH= value to bytes, first digit high; an odd last digit
// becomes a byte of its own value.
void DecodeConfigBytes(const char16_t* hex, UINTN digitCount, uint8_t* bytes);
