// The UCS-2 routines at their edges: signs, radices, clamping and short texts.
#include "engine/support/WideString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IntegerToDigits, WritesDigitsLeastSignificantFirst) {
  struct Case {
    int64_t value;
    uint32_t radix;
    bool is64Bit;
    std::u16string digits;
  } cases[] = {
      {0, 10, false, u"0"},
      {1234, 10, false, u"4321"},
      {-1234, 10, false, u"4321-"},
      {0x100000000, 10, false, u"6927694924"},  // radix 10 is never cut to 32 bits
      {INT64_MIN, 10, true, u"8085774586302733229-"},
      {0xBEEF, 16, false, u"feeb"},
      {-1, 16, false, u"ffffffff"},  // only the low 32 bits without the flag
      {-1, 16, true, u"ffffffffffffffff"},
      {5, 2, false, u"101"},
  };
  for (const Case& c : cases) {
    // The longest possible result, 64 binary digits with a sign and the terminator, would take 66
    // characters.
    char16_t buffer[70];
    char16_t* last = IntegerToDigits(c.value, buffer, c.radix, c.is64Bit);
    EXPECT_EQ(std::u16string(buffer), c.digits) << c.value;
    // The result points at the last character before the terminator, for 1234 at buffer + 3, the
    // '1'. Walking back from there to buffer gives the number in reading order.
    EXPECT_EQ(last, buffer + c.digits.size() - 1);
  }
  char16_t buffer[4] = u"xyz";
  // A refused radix gives null but still empties the buffer, so the old "xyz" cannot be taken for
  // a result.
  EXPECT_EQ(IntegerToDigits(7, buffer, 17, false), nullptr);
  EXPECT_EQ(buffer[0], u'\0');
}

TEST(ParseWideInteger, ReadsSignsDigitsAndClamps) {
  struct Case {
    std::u16string text;
    int32_t value;
    size_t end;
  } cases[] = {
      {u"", 0, 0},
      {u"  \t42x", 42, 5},
      {u"-17", -17, 3},
      {u"-+17", -17, 4},
      {u"+-17", 0, 1},  // the '-' may only come first
      {u"2147483647", 0x7FFFFFFF, 10},
      {u"2147483648", 0x7FFFFFFF, 10},
      {u"-2147483648", INT32_MIN, 11},
      {u"-99999999999999999999", INT32_MIN, 21},
  };
  for (const Case& c : cases) {
    const char16_t* end = nullptr;
    EXPECT_EQ(ParseWideInteger(c.text.c_str(), &end), c.value)
        << std::string(c.text.begin(), c.text.end());
    // The end is the first character not consumed: in "  \t42x" index 5, the 'x' behind three
    // blanks and two digits. Digits beyond the clamp are still consumed, hence 21 for the minus
    // and twenty nines.
    EXPECT_EQ(end - c.text.c_str(), static_cast<ptrdiff_t>(c.end));
  }
}

TEST(CompareStringN, StopsAfterCountOrAtTheEnd) {
  EXPECT_EQ(CompareStringN(u"abc", u"abd", 2), 0);
  // The result is the difference of the first unequal pair, not merely its sign.
  EXPECT_EQ(CompareStringN(u"abc", u"abd", 3), u'c' - u'd');
  EXPECT_EQ(CompareStringN(u"ab", u"ab", 10), 0);
  EXPECT_EQ(CompareStringN(u"a\xFFFF", u"a\x0001", 2), 0xFFFF - 1);  // unsigned characters
  // The terminator of the shorter text takes part as 0, so the result is 0 - 'b'.
  EXPECT_EQ(CompareStringN(u"a", u"ab", 5), -u'b');
}

TEST(FindSubstring, FindsTheFirstOccurrence) {
  const char16_t* text = u"&NAME=00&VALUE=1&VALUE=2";
  // "&NAME=00" takes 8 characters, so the first match starts at index 8 and the later "&VALUE=2"
  // is ignored.
  EXPECT_EQ(FindSubstring(text, u"&VALUE="), text + 8);
  EXPECT_EQ(FindSubstring(text, u""), text);
  EXPECT_EQ(FindSubstring(text, u"&PATH="), nullptr);
}

TEST(ConvertToUpperCase, ChangesOnlyAsciiLettersWithinTheCount) {
  char16_t text[] = u"ab1\u00e9cd";
  ConvertToUpperCase(text, 5);
  EXPECT_EQ(std::u16string(text), u"AB1\u00e9Cd");
  ConvertToUpperCase(nullptr, 5);
}

TEST(AppendString, AppendsBehindTheExistingText) {
  char16_t buffer[16] = u"Boot";
  EXPECT_EQ(AppendString(buffer, u"0001"), buffer);
  EXPECT_EQ(std::u16string(buffer), u"Boot0001");
}

}  // namespace
