#include "engine/support/FormatText.h"

#include <string_view>

#include "engine/support/StatusName.h"
#include "engine/support/WideString.h"

namespace {

// Where the characters go: never more than the bound, the terminator kept apart.
class Output {
 public:
  Output(char16_t* buffer, UINTN size)
      : buffer_(buffer), limit_(size == 0 ? UINTN(-1) : size - 1) {}

  void Put(char16_t c) {
    if (count_ < limit_) buffer_[count_++] = c;
  }
  void Put(std::u16string_view text) {
    for (char16_t c : text) Put(c);
  }
  void PutAscii(std::string_view text) {
    for (char c : text) Put(static_cast<char16_t>(static_cast<uint8_t>(c)));
  }
  void Repeat(char16_t c, UINTN count) {
    for (UINTN i = 0; i < count && count_ < limit_; ++i) Put(c);
  }
  INTN Finish() {
    buffer_[count_] = u'\0';
    return static_cast<INTN>(count_);
  }

 private:
  char16_t* buffer_;
  UINTN limit_;
  UINTN count_ = 0;
};

// The caller's argument list, taken in the widths the directives name.
class Arguments {
 public:
  explicit Arguments(va_list list) { va_copy(list_, list); }
  ~Arguments() { va_end(list_); }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  int32_t Int32() { return va_arg(list_, int32_t); }
  int64_t Int64() { return va_arg(list_, int64_t); }
  template <typename T>
  const T* Pointer() {
    return va_arg(list_, const T*);
  }

 private:
  va_list list_;
};

struct Number {
  int64_t value;
  uint32_t radix;
  bool is64Bit;
  bool upperCase;
};

struct Layout {
  UINTN width = 0;
  bool zeroPad = false;
};

void PutNumber(Output& out, Number number, Layout layout) {
  char16_t digits[66];
  char16_t* last = IntegerToDigits(number.value, digits, number.radix, number.is64Bit);
  bool negative = *last == u'-';
  if (negative) --last;
  UINTN length = static_cast<UINTN>(last - digits) + 1 + (negative ? 1 : 0);
  UINTN padding = layout.width > length ? layout.width - length : 0;
  if (!layout.zeroPad) out.Repeat(u' ', padding);
  if (negative) out.Put(u'-');
  if (layout.zeroPad) out.Repeat(u'0', padding);
  for (const char16_t* digit = last; digit >= digits; --digit) {
    bool letter = *digit >= u'a' && *digit <= u'f';
    out.Put(number.upperCase && letter ? static_cast<char16_t>(*digit - u'a' + u'A') : *digit);
  }
}

void PutHex(Output& out, uint64_t value, UINTN digits, bool upperCase) {
  PutNumber(out, {static_cast<int64_t>(value), 16, true, upperCase}, {digits, true});
}

void PutGuid(Output& out, const EFI_GUID* guid, bool upperCase) {
  if (guid == nullptr) return;
  PutHex(out, guid->Data1, 8, upperCase);
  out.Put(u'-');
  PutHex(out, guid->Data2, 4, upperCase);
  out.Put(u'-');
  PutHex(out, guid->Data3, 4, upperCase);
  out.Put(u'-');
  for (size_t i = 0; i < 8; ++i) {
    if (i == 2) out.Put(u'-');
    PutHex(out, guid->Data4[i], 2, upperCase);
  }
}

void PutStatus(Output& out, EFI_STATUS status) {
  if (const char* name = GetStatusName(status)) {
    out.PutAscii(name);
    return;
  }
  out.PutAscii("Status Code(");
  PutHex(out, status & 0xFFFFFFFFu, 0, true);
  out.Put(u')');
}

// One directive from its conversion character; false for a character that is not one.
bool Convert(Output& out, Arguments& arguments, char16_t conversion, bool isLong, Layout layout) {
  switch (conversion) {
    case u'%':
      out.Put(u'%');
      return true;
    case u's':
      if (const char16_t* text = arguments.Pointer<char16_t>()) out.Put(text);
      return true;
    case u'S':
    case u'a':
      if (const char* text = arguments.Pointer<char>()) out.PutAscii(text);
      return true;
    case u'c':
      out.Put(static_cast<char16_t>(arguments.Int32()));
      return true;
    case u'g':
    case u'G':
      PutGuid(out, arguments.Pointer<EFI_GUID>(), conversion == u'G');
      return true;
    case u'r':
      PutStatus(out, static_cast<EFI_STATUS>(arguments.Int64()));
      return true;
    case u'd':
    case u'i':
      PutNumber(out, {isLong ? arguments.Int64() : arguments.Int32(), 10, isLong, false}, layout);
      return true;
    case u'x':
    case u'X': {
      int64_t value = isLong ? arguments.Int64() : static_cast<uint32_t>(arguments.Int32());
      PutNumber(out, {value, 16, isLong, conversion == u'X'}, layout);
      return true;
    }
    case u'p':
      PutNumber(out, {arguments.Int64(), 16, true, true}, layout);
      return true;
    default:
      return false;
  }
}

// Reads the flags, width and size of a directive after its '%'; returns the conversion's
// position.
const char16_t* ParseDirective(const char16_t* at, Arguments& arguments, Layout& layout,
                               bool& isLong) {
  if (*at == u'0') {
    layout.zeroPad = true;
    ++at;
  }
  if (*at == u'*') {
    int32_t width = arguments.Int32();
    layout.width = width > 0 ? static_cast<UINTN>(width) : 0;
    ++at;
  } else {
    for (; *at >= u'0' && *at <= u'9'; ++at) layout.width = layout.width * 10 + (*at - u'0');
  }
  isLong = *at == u'l';
  if (isLong) ++at;
  return at;
}

}  // namespace

INTN FormatTextV(char16_t* buffer, UINTN size, const char16_t* format, va_list list) {
  if (buffer == nullptr || format == nullptr) return -1;
  Output out(buffer, size);
  Arguments arguments(list);
  for (const char16_t* at = format; *at != u'\0'; ++at) {
    if (*at != u'%') {
      out.Put(*at);
      continue;
    }
    Layout layout;
    bool isLong = false;
    at = ParseDirective(at + 1, arguments, layout, isLong);
    if (*at == u'\0') break;
    if (!Convert(out, arguments, *at, isLong, layout)) out.Put(*at);
  }
  return out.Finish();
}

INTN FormatText(char16_t* buffer, const char16_t* format, ...) {
  va_list list;
  va_start(list, format);
  INTN count = FormatTextV(buffer, 0, format, list);
  va_end(list);
  return count;
}

std::u16string FormatToString(size_t characters, const char16_t* format, ...) {
  if (characters == 0) return {};  // a size of 0 would mean no bound
  std::u16string text(characters, u'\0');
  va_list arguments;
  va_start(arguments, format);
  FormatTextV(text.data(), text.size(), format, arguments);
  va_end(arguments);
  text.resize(std::char_traits<char16_t>::length(text.data()));
  return text;
}
