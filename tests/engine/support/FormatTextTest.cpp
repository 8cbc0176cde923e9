// The formatter, one directive at a time, and its bound.
#include "engine/support/FormatText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/uefi/DevicePath.h"

namespace {

// Formats into a bounded buffer whose unused characters are marked, so that a write past the
// bound or a missing terminator shows.
template <typename... Args>
std::u16string Bounded(UINTN size, INTN* count, const char16_t* format, Args... args) {
  std::u16string buffer(16 + size, u'#');
  auto call = [&](char16_t* out, ...) {
    va_list list;
    va_start(list, out);
    INTN written = FormatTextV(out, size, format, list);
    va_end(list);
    return written;
  };
  *count = call(buffer.data(), args...);
  size_t terminator = buffer.find(u'\0');
  EXPECT_NE(terminator, std::u16string::npos);
  if (size != 0) EXPECT_LT(terminator, size) << "wrote past the bound";
  return buffer.substr(0, terminator);
}

template <typename... Args>
std::u16string Format(const char16_t* format, Args... args) {
  char16_t buffer[256];
  INTN count = FormatText(buffer, format, args...);
  std::u16string text(buffer);
  EXPECT_EQ(count, static_cast<INTN>(text.size()));
  return text;
}

TEST(FormatText, NumbersWidthsAndPadding) {
  EXPECT_EQ(Format(u"%d|%i", 12345, -7), u"12345|-7");
  EXPECT_EQ(Format(u"%4x|%04X", 255, 255), u"  ff|00FF");
  EXPECT_EQ(Format(u"%05d|%5d", -42, -42), u"-0042|  -42");
  EXPECT_EQ(Format(u"%*d|%0*x", 4, 7, 3, 10), u"   7|00a");
  EXPECT_EQ(Format(u"%x|%lx", -1, int64_t{-1}), u"ffffffff|ffffffffffffffff");
  EXPECT_EQ(Format(u"%ld|%d", INT64_MIN, INT32_MIN), u"-9223372036854775808|-2147483648");
  EXPECT_EQ(Format(u"%p", uint64_t{0xDEADBEEF00}), u"DEADBEEF00");
  EXPECT_EQ(Format(u"%2d", 12345), u"12345");  // a width never cuts a number
}

TEST(FormatText, TextsCharactersAndPlainCharacters) {
  EXPECT_EQ(Format(u"[%s|%a|%S|%c]", u"wide", "narrow", "ascii\xE9", u'!'),
            u"[wide|narrow|ascii\u00E9|!]");
  EXPECT_EQ(Format(u"%8s|%s", u"ab", static_cast<const char16_t*>(nullptr)), u"ab|");
  EXPECT_EQ(Format(u"100%%, %q, %"), u"100%, q, ");  // an unknown one prints as it is
}

TEST(FormatText, GuidsInBothCases) {
  EXPECT_EQ(Format(u"%g", &EFI_DEVICE_PATH_PROTOCOL_GUID), u"09576e91-6d3f-11d2-8e39-00a0c969723b");
  EXPECT_EQ(Format(u"%G", &EFI_DEVICE_PATH_PROTOCOL_GUID), u"09576E91-6D3F-11D2-8E39-00A0C969723B");
}

TEST(FormatText, StatusesByName) {
  EXPECT_EQ(Format(u"%r", EFI_STATUS{0x800000000000000E}), u"EFI_NOT_FOUND");
  EXPECT_EQ(Format(u"%r", EFI_STATUS{0x8000000000000000}), u"Status Code(0)");
  EXPECT_EQ(Format(u"%r", EFI_STATUS{0x8000001000000022}), u"Status Code(22)");
  EXPECT_EQ(Format(u"%r %d", EFI_SUCCESS, 3), u"EFI_SUCCESS 3");
}

TEST(FormatTextV, KeepsToItsBound) {
  struct Case {
    UINTN size;
    std::u16string text;
  } cases[] = {{1, u""}, {4, u"123"}, {6, u"12345"}, {7, u"12345!"}, {0, u"12345!"}};
  for (const Case& c : cases) {
    INTN count = 0;
    EXPECT_EQ(Bounded(c.size, &count, u"%d!", 12345), c.text) << c.size;
    EXPECT_EQ(count, static_cast<INTN>(c.text.size()));
  }
  INTN count = 0;
  EXPECT_EQ(Bounded(5, &count, u"%g", &EFI_DEVICE_PATH_PROTOCOL_GUID), u"0957");
  EXPECT_EQ(Bounded(3, &count, u"%8x", 1), u"  ");
}

TEST(FormatLine, KeepsToOneScreenLine) {
  EXPECT_EQ(FormatLine(u"%s %d", u"Drive", 2), u"Drive 2");
  const std::u16string longText(2 * kFormattedLineCharacters, u'x');
  EXPECT_EQ(FormatLine(u"%s", longText.c_str()).size(), kFormattedLineCharacters - 1);
}

TEST(FormatText, RefusesANullBufferOrFormat) {
  char16_t buffer[4];
  EXPECT_EQ(FormatText(nullptr, u"x"), -1);
  EXPECT_EQ(FormatText(buffer, nullptr), -1);
}

}  // namespace
