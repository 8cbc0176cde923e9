#include "forms/expr/StringOperations.h"

#include "engine/support/WideString.h"

namespace forms {
namespace {

constexpr uint8_t kUnsignedDecimal = 0, kSignedDecimal = 1, kLowerHex = 2, kUpperHex = 3;
constexpr uint8_t kFindCaseSensitive = 0, kFindCaseInsensitive = 1;
constexpr uint8_t kSpanInside = 0, kSpanOutside = 1;
constexpr uint64_t kNotFound = UINT64_MAX;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

std::u16string Digits(uint64_t value, unsigned base, bool upper) {
  std::u16string text;
  do {
    const unsigned digit = static_cast<unsigned>(value % base);
    text.insert(text.begin(), static_cast<char16_t>(
                                  digit < 10 ? u'0' + digit : (upper ? u'A' : u'a') + digit - 10));
    value /= base;
  } while (value != 0);
  return text;
}

bool IsIndex(const HiiValue& value) { return value.isNumber(); }

}  // namespace

std::u16string ChangeCase(const std::u16string& text, bool upper) {
  std::u16string out = text;
  for (char16_t& c : out) c = upper ? UpperCaseLetter(c) : Lower(c);
  return out;
}

ValueResult ToUint(const HiiValue& value) {
  if (value.isArithmetic()) return HiiValue::Uint64(value.number);
  if (!value.isString()) return std::unexpected(EFI_UNSUPPORTED);
  const std::u16string text = ChangeCase(value.text, true);
  const size_t hex = text.find(u"0X");
  const unsigned base = hex == std::u16string::npos ? 10 : 16;
  uint64_t number = 0;
  for (size_t i = hex == std::u16string::npos ? 0 : hex + 2; i < text.size(); ++i) {
    const char16_t c = text[i];
    unsigned digit = 0;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (base == 16 && c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      break;
    number = number * base + digit;
  }
  return HiiValue::Uint64(number);
}

ValueResult ToString(const HiiValue& value, uint8_t format) {
  if (value.isString()) return value;
  if (value.isBoolean()) return HiiValue::String(value.number != 0 ? u"True" : u"False");
  if (!value.isNumber()) return std::unexpected(EFI_UNSUPPORTED);
  switch (format) {
    case kUnsignedDecimal:
      return HiiValue::String(Digits(value.number, 10, false));
    case kSignedDecimal: {
      const auto signedValue = static_cast<int64_t>(value.number);
      if (signedValue >= 0) return HiiValue::String(Digits(value.number, 10, false));
      return HiiValue::String(u"-" + Digits(0 - value.number, 10, false));
    }
    case kLowerHex:
    case kUpperHex:
      return HiiValue::String(Digits(value.number, 16, format == kUpperHex));
    default:
      return std::unexpected(EFI_UNSUPPORTED);
  }
}

ValueResult ToBoolean(const HiiValue& value) {
  if (value.isArithmetic()) return HiiValue::Boolean(value.number != 0);
  if (!value.isString()) return value;
  const std::u16string lower = ChangeCase(value.text, false);
  if (lower == u"true") return HiiValue::Boolean(true);
  if (lower == u"false") return HiiValue::Boolean(false);
  return HiiValue::Number(IFR_TYPE_OTHER, 0);
}

ValueResult Mid(const HiiValue& string, const HiiValue& index, const HiiValue& length) {
  if (!string.isString() || !IsIndex(index) || !IsIndex(length))
    return std::unexpected(EFI_UNSUPPORTED);
  if (index.number >= string.text.size() || length.number == 0) return HiiValue::String(u"");
  return HiiValue::String(string.text.substr(index.number, length.number));
}

ValueResult Find(const HiiValue& haystack, const HiiValue& needle, const HiiValue& index,
                 uint8_t format) {
  if (!haystack.isString() || !needle.isString() || !IsIndex(index))
    return std::unexpected(EFI_UNSUPPORTED);
  if (format != kFindCaseSensitive && format != kFindCaseInsensitive)
    return std::unexpected(EFI_UNSUPPORTED);
  if (haystack.text.empty() || index.number >= haystack.text.size())
    return HiiValue::Uint64(kNotFound);
  const bool fold = format == kFindCaseInsensitive;
  const std::u16string in = fold ? ChangeCase(haystack.text, true) : haystack.text;
  const std::u16string what = fold ? ChangeCase(needle.text, true) : needle.text;
  const size_t at = in.find(what, index.number);
  return HiiValue::Uint64(at == std::u16string::npos ? kNotFound : at);
}

ValueResult Token(const HiiValue& string, const HiiValue& delimiter, const HiiValue& index) {
  if (!string.isString() || !delimiter.isString() || !IsIndex(index))
    return std::unexpected(EFI_UNSUPPORTED);
  if (delimiter.text.empty()) return HiiValue::String(index.number == 0 ? string.text : u"");
  size_t start = 0;
  for (uint64_t n = 0; n < index.number; ++n) {
    const size_t at = string.text.find(delimiter.text, start);
    if (at == std::u16string::npos) return HiiValue::String(u"");
    start = at + delimiter.text.size();
  }
  const size_t end = string.text.find(delimiter.text, start);
  return HiiValue::String(
      string.text.substr(start, end == std::u16string::npos ? end : end - start));
}

ValueResult Span(const HiiValue& string, const HiiValue& pairs, const HiiValue& index,
                 uint8_t flags) {
  if (!string.isString() || !pairs.isString() || !IsIndex(index))
    return std::unexpected(EFI_UNSUPPORTED);
  if (flags != kSpanInside && flags != kSpanOutside) return std::unexpected(EFI_UNSUPPORTED);
  if (string.text.empty() || index.number >= string.text.size())
    return std::unexpected(EFI_UNSUPPORTED);
  for (size_t i = index.number; i < string.text.size(); ++i) {
    bool inside = false;
    for (size_t p = 0; p + 1 < pairs.text.size(); p += 2)
      inside = inside || (string.text[i] >= pairs.text[p] && string.text[i] <= pairs.text[p + 1]);
    if (inside == (flags == kSpanInside)) return HiiValue::Uint64(i);
  }
  return HiiValue::Uint64(string.text.size());
}

bool WildcardMatch(const std::u16string& text, const std::u16string& pattern) {
  // Iterative matching with one backtrack point for the last '*'.
  size_t t = 0, p = 0, star = std::u16string::npos, resume = 0;
  auto matchOne = [&](size_t& pi, char16_t c) {
    if (pattern[pi] == u'?') {
      ++pi;
      return true;
    }
    if (pattern[pi] == u'[') {
      const size_t close = pattern.find(u']', pi + 1);
      if (close == std::u16string::npos) return false;
      bool found = false;
      for (size_t i = pi + 1; i < close; ++i) {
        if (i + 2 < close && pattern[i + 1] == u'-') {
          found = found || (Lower(c) >= Lower(pattern[i]) && Lower(c) <= Lower(pattern[i + 2]));
          i += 2;
        } else {
          found = found || Lower(c) == Lower(pattern[i]);
        }
      }
      pi = close + 1;
      return found;
    }
    if (Lower(pattern[pi]) != Lower(c)) return false;
    ++pi;
    return true;
  };
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = t;
      continue;
    }
    size_t next = p;
    if (p < pattern.size() && matchOne(next, text[t])) {
      p = next;
      ++t;
      continue;
    }
    if (star == std::u16string::npos) return false;
    p = star + 1;
    t = ++resume;
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace forms
