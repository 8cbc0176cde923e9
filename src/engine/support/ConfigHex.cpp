#include "engine/support/ConfigHex.h"

#include <algorithm>
#include <string_view>

#include "engine/support/Memory.h"

namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

char16_t HexDigit(unsigned value, bool upperCase) {
  return (upperCase ? u"0123456789ABCDEF" : u"0123456789abcdef")[value & 0xF];
}

// Digits [first, first + count) of `text` as one number, most significant first. The callers
// have counted the digits; anything else would count as 0.
uint32_t GroupValue(const char16_t* text, UINTN first, UINTN count) {
  uint32_t value = 0;
  for (UINTN i = first; i < first + count; ++i) value = value << 4 | std::max(HexValue(text[i]), 0);
  return value;
}

// Whether `text` has four hex digits from `first` on (read no further than the first that
// is not one).
bool HasCharacterGroup(const char16_t* text, UINTN first) {
  for (UINTN i = first; i < first + 4; ++i) {
    if (HexValue(text[i]) < 0) return false;
  }
  return true;
}

// Four digits for one UCS-2 character, most significant first.
char16_t* WriteCharacterDigits(char16_t* text, char16_t c, bool upperCase) {
  for (int shift = 12; shift >= 0; shift -= 4) *text++ = HexDigit(c >> shift, upperCase);
  return text;
}

}  // namespace

UINTN CountHexDigits(const char16_t* text) {
  UINTN count = 0;
  while (HexValue(text[count]) >= 0) ++count;
  return count;
}

EFI_STATUS ParseHexNumberBytes(uint8_t* bytes, UINTN* size, const char16_t* text,
                               UINTN* digitCount) {
  UINTN digits = CountHexDigits(text);
  if (digitCount != nullptr) *digitCount = digits;
  UINTN needed = (digits + 1) / 2;
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  for (UINTN i = 0; i < needed; ++i) bytes[i] = 0;
  for (UINTN fromLast = 0; fromLast < digits; ++fromLast) {
    auto nibble = static_cast<uint8_t>(HexValue(text[digits - 1 - fromLast]));
    bytes[fromLast / 2] |= fromLast % 2 == 0 ? nibble : nibble << 4;
  }
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS DecodeConfigHexChars(char16_t* characters, UINTN* size, const char16_t* text,
                                UINTN* digitCount) {
  UINTN digits = CountHexDigits(text);
  if (digitCount != nullptr) *digitCount = digits;
  UINTN count = (digits + 3) / 4;
  UINTN needed = count * sizeof(char16_t);
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  for (UINTN i = 0; i < count; ++i) {
    UINTN first = i * 4;
    characters[i] =
        static_cast<char16_t>(GroupValue(text, first, std::min<UINTN>(4, digits - first)));
  }
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS BytesToHexNumberText(char16_t* text, UINTN* length, const uint8_t* bytes,
                                UINTN byteCount, UINTN digitCount) {
  for (UINTN k = 0; k < digitCount; ++k) {
    UINTN fromLast = digitCount - 1 - k;
    UINTN byte = fromLast / 2;
    unsigned value = byte < byteCount ? bytes[byte] : 0;
    text[k] = HexDigit(fromLast % 2 == 0 ? value : value >> 4, true);
  }
  text[digitCount] = u'\0';
  if (length != nullptr) *length = digitCount;
  return EFI_SUCCESS;
}

EFI_STATUS EncodeConfigHexValue(char16_t** text, UINTN* size, const uint8_t* value,
                                UINTN byteCount) {
  constexpr UINTN kLargestNumber = 8;
  bool isString = byteCount > kLargestNumber;
  UINTN characters = 0;
  if (isString) {
    // The value may sit at any address: its characters are put together byte by byte.
    while (characters < byteCount / 2 && (value[2 * characters] | value[2 * characters + 1]) != 0)
      ++characters;
  }
  UINTN digits = isString ? characters * 4 : byteCount * 2;
  auto* out = static_cast<char16_t*>(AllocBuffer((digits + 1) * sizeof(char16_t)));
  if (out == nullptr) return EFI_OUT_OF_RESOURCES;
  if (isString) {
    char16_t* next = out;
    for (UINTN i = 0; i < characters; ++i) {
      auto c = static_cast<char16_t>(value[2 * i] | value[2 * i + 1] << 8);
      next = WriteCharacterDigits(next, c, true);
    }
    *next = u'\0';
  } else {
    BytesToHexNumberText(out, nullptr, value, byteCount, digits);
  }
  *text = out;
  if (size != nullptr) *size = (digits + 1) * sizeof(char16_t);
  return EFI_SUCCESS;
}

EFI_STATUS EncodeStringAsConfigHex(char16_t* text, UINTN* size, const char16_t* name) {
  std::u16string_view characters(name);
  UINTN needed = characters.size() * 4 * sizeof(char16_t) + sizeof(char16_t);
  if (*size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  for (char16_t c : characters) text = WriteCharacterDigits(text, c, false);
  *text = u'\0';
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS EncodeBytesAsConfigHex(char16_t* text, const uint8_t* bytes, UINTN count) {
  if (text == nullptr || (bytes == nullptr && count != 0)) return EFI_INVALID_PARAMETER;
  for (UINTN i = 0; i < count; ++i) {
    *text++ = HexDigit(bytes[i] >> 4, false);
    *text++ = HexDigit(bytes[i], false);
  }
  *text = u'\0';
  return EFI_SUCCESS;
}

void DecodeConfigName(const char16_t* hex, UINTN* capacity, char16_t* name) {
  if (*capacity == 0) return;
  UINTN count = 0;
  while (count + 1 < *capacity && HasCharacterGroup(hex, count * 4)) {
    name[count] = static_cast<char16_t>(GroupValue(hex, count * 4, 4));
    ++count;
  }
  name[count] = u'\0';
  *capacity = count;
}

void DecodeConfigBytes(const char16_t* hex, UINTN digitCount, uint8_t* bytes) {
  for (UINTN i = 0; i < digitCount; i += 2) {
    UINTN pair = std::min<UINTN>(2, digitCount - i);
    bytes[i / 2] = static_cast<uint8_t>(GroupValue(hex, i, pair));
  }
}
