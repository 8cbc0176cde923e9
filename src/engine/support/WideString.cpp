#include "engine/support/WideString.h"

#include <cstring>
#include <string_view>

#include "engine/support/Memory.h"

char16_t* AppendString(char16_t* destination, const char16_t* source) {
  char16_t* end = destination + std::u16string_view(destination).size();
  while ((*end++ = *source++) != u'\0') {
  }
  return destination;
}

void ConvertToUpperCase(char16_t* text, size_t count) {
  if (text == nullptr) return;
  for (size_t i = 0; i < count; ++i) text[i] = UpperCaseLetter(text[i]);
}

int32_t CompareStringN(const char16_t* first, const char16_t* second, UINTN count) {
  for (UINTN i = 0; i < count; ++i) {
    if (first[i] != second[i]) return static_cast<int32_t>(first[i]) - second[i];
    if (first[i] == u'\0') break;
  }
  return 0;
}

char16_t* FindSubstring(const char16_t* text, const char16_t* pattern) {
  std::u16string_view haystack(text);
  size_t at = haystack.find(std::u16string_view(pattern));
  return at == std::u16string_view::npos ? nullptr : const_cast<char16_t*>(text + at);
}

char16_t* IntegerToDigits(int64_t value, char16_t* buffer, uint32_t radix, bool is64Bit) {
  if (radix < 2 || radix > 16) {
    buffer[0] = u'\0';
    return nullptr;
  }
  // Radix 10 reads the value as signed; the others as unsigned, of 64 or 32 bits.
  bool negative = radix == 10 && value < 0;
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (negative) {
    magnitude = 0 - magnitude;
  } else if (radix != 10 && !is64Bit) {
    magnitude &= 0xFFFFFFFFu;
  }
  char16_t* next = buffer;
  do {
    *next++ = u"0123456789abcdef"[magnitude % radix];
    magnitude /= radix;
  } while (magnitude != 0);
  if (negative) *next++ = u'-';
  *next = u'\0';
  return next - 1;
}

int32_t ParseWideInteger(const char16_t* text, const char16_t** end) {
  while (*text == u' ' || *text == u'\t') ++text;
  bool negative = *text == u'-';
  if (negative) ++text;
  if (*text == u'+') ++text;
  // Accumulated as a negative number, whose range reaches -0x80000000.
  constexpr int64_t kLowest = -0x80000000ll;
  int64_t value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    if (value > kLowest) value = value * 10 - (*text - u'0');
    if (value < kLowest) value = kLowest;
  }
  if (end != nullptr) *end = text;
  if (!negative) return value < -0x7FFFFFFFll ? 0x7FFFFFFF : static_cast<int32_t>(-value);
  return static_cast<int32_t>(value);
}

char* CopyAsciiString(std::string_view text) {
  auto* copy = static_cast<char*>(AllocBuffer(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

char* CopyNarrowString(std::u16string_view text) {
  auto* copy = static_cast<char*>(AllocBuffer(text.size() + 1));
  if (copy == nullptr) return nullptr;
  for (size_t i = 0; i < text.size(); ++i)
    copy[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  copy[text.size()] = '\0';
  return copy;
}
