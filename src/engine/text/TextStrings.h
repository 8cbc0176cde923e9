// Small text routines the whole engine and the graphical setup screens use.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/uefi/Base.h"

enum NUMBER_BASE : uint32_t {
  NUMBER_BASE_DECIMAL = 10,
  NUMBER_BASE_HEX = 16,
  NUMBER_BASE_SIGNED_DECIMAL = 32,
};
// Reads digits of `base` up to the first other character; the signed base takes one leading
// '-'. No "0x" prefix is skipped. Any other base, an empty or non-numeric text give 0.
uint64_t ParseNumber(const char16_t* text, uint32_t base);

// "%d" above 9, else "0%d"; the buffer needs room for 11 characters.
char16_t* FormatTwoDigits(uint64_t number, char16_t* buffer);

// Formats into a buffer of `size` characters with the engine's formatter's directives; the
// number of characters written.
UINTN FormatString(char16_t* buffer, UINTN size, const char16_t* format, ...);

// New pool copies; null for a null text or an exhausted pool. The caller frees them.
char16_t* DuplicateString(const char16_t* text);
char* DuplicateAsciiString(const char* text);
// Each byte widened to one character.
char16_t* DuplicateAsciiAsUnicode(const char* text);
// The low byte of each character.
char* DuplicateUnicodeAsAscii(const char16_t* text);
