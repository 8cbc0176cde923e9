/*
 * Checks the conversions between a value's raw bytes and its text in both directions, then digit
 * counting and the range records. The type sets a number's width and signedness, and the display
 * sets its base. Two helpers let the case tables use plain integers: one formats a 64-bit value,
 * the other parses text back and turns a refusal into an empty optional. Tests that care about the
 * exact parse status or the buffer's contents call ParseValue directly.
 */
#include "gui/widgets/ValueText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "gui/widgets/BoundData.h"
#include "platform/uefi/Base.h"
#include "tests/firmware/FakeFirmware.h"

namespace gui::widgets {
namespace {

class ValueText : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no state passes from one test to the next
  // through this member.
  fake::FakeFirmware firmware_;
};

// Passes eight bytes whatever the type, so FormatValue has to pick out the type's own width. The
// text is copied because the formatted buffer is a temporary that ends with the statement.
std::u16string Format(uint64_t value, uint32_t type, uint8_t display) {
  return std::u16string(FormatValue(ValueBytes(value), type, display).Text());
}

// Turns each status other than PARSE_VALUE into nullopt, so a refusal and an unchanged result look
// the same here.
std::optional<uint64_t> ParseNumber(std::u16string_view text, uint32_t type, uint8_t display) {
  ValueBuffer out;
  if (ParseValue(text, type, display, &out) != PARSE_VALUE) return std::nullopt;
  EXPECT_EQ(out.size(), 8u);  // a 64-bit value whatever the type's width
  uint64_t v = 0;
  std::memcpy(&v, out.data(), sizeof(v));
  return v;
}

TEST_F(ValueText, NumbersFormatByTypeAndDisplay) {
  struct Case {
    uint64_t value;
    uint32_t type;
    uint8_t display;
    std::u16string_view text;
  };
  // Narrow signed types take their sign from their own top bit: 0x8000 as 16 bits is -32768. 1ull
  // << 63 is the one 64-bit value whose magnitude has no positive signed counterpart, so negating
  // it before printing would overflow.
  const Case cases[] = {
      {255, VALUE_TYPE_UINT8, DISPLAY_UINT_HEX, u"FF"},
      {255, VALUE_TYPE_UINT8, DISPLAY_INT_DEC, u"255"},
      {0xFF, VALUE_TYPE_INT8, DISPLAY_INT_DEC, u"-1"},
      {0x8000, VALUE_TYPE_INT16, DISPLAY_INT_DEC, u"-32768"},
      {0x1234FFFF, VALUE_TYPE_UINT16, DISPLAY_UINT_DEC, u"65535"},  // only its own width
      {~0ull, VALUE_TYPE_UINT64, DISPLAY_UINT_DEC, u"18446744073709551615"},
      {1ull << 63, VALUE_TYPE_INT64, DISPLAY_INT_DEC, u"-9223372036854775808"},
      {0, VALUE_TYPE_UINT32, DISPLAY_UINT_DEC, u"0"},
      {0xABC, VALUE_TYPE_UINT32, DISPLAY_UINT_HEX, u"ABC"},
      {5, VALUE_TYPE_UINT32, 0x30, u""},  // no such display: an empty text
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.type, c.display), c.text) << c.value;
}

TEST_F(ValueText, DatesTimesBooleansAndTextsFormat) {
  EFI_TIME t{};
  t.Year = 2024;
  t.Month = 7;
  t.Day = 4;
  t.Hour = 9;
  t.Minute = 5;
  t.Second = 3;
  EXPECT_EQ(FormatValue(ValueBytes(t), VALUE_TYPE_DATE, 0).Text(), u"07/04/2024");
  EXPECT_EQ(FormatValue(ValueBytes(t), VALUE_TYPE_TIME, 0).Text(), u"09:05:03");
  EXPECT_EQ(FormatValue(ValueBytes(t), VALUE_TYPE_TIME_HM, 0).Text(), u"09:05");
  // The bytes are a complete EFI_TIME, so it is the date type itself that is turned down here.
  EXPECT_FALSE(FormatTimeValue(ValueBytes(t), VALUE_TYPE_DATE));
  // A boolean is normalised: the byte 7 reads as "1", not "7".
  uint8_t on = 7;
  EXPECT_EQ(FormatValue(ValueBytes(on), VALUE_TYPE_BOOLEAN, 0).Text(), u"1");
  const char16_t text[] = u"Auto";
  for (uint32_t type : {VALUE_TYPE_STRING, VALUE_TYPE_OPTION, VALUE_TYPE_PASSWORD,
                        VALUE_TYPE_STRING_ALT, VALUE_TYPE_BOARD_VALUE})
    EXPECT_EQ(FormatValue(ValueBytes(text), type, 0).Text(), u"Auto");
  // Unknown types have no text, and a value shorter than its type is no value.
  EXPECT_FALSE(FormatValue(ValueBytes(on), 118, 0));
  // One byte is given where the 16-bit type needs two and the time needs a whole EFI_TIME.
  EXPECT_FALSE(FormatValue(ValueBytes(on), VALUE_TYPE_UINT16, DISPLAY_UINT_DEC));
  EXPECT_FALSE(FormatValue(ValueBytes(on), VALUE_TYPE_TIME, 0));
}

// Decimal text reads like C's conversion; a number is refused when it leaves 64 bits or, for an
// unsigned type, is negative. Unsigned values from 2^63 up come through whole.
TEST_F(ValueText, NumbersParseByTheTypesSignedness) {
  struct Case {
    std::u16string_view text;
    uint32_t type;
    uint8_t display;
    std::optional<uint64_t> value;
  };
  // Hex is strict and decimal is lenient: "1G" is refused, while "  -12x" skips the blanks, takes
  // the sign and stops at the x. Text without digits gives 0 in both. "-0" passes for an unsigned
  // type because its value is not negative.
  const Case cases[] = {
      {u"1F", VALUE_TYPE_UINT32, DISPLAY_UINT_HEX, 31},
      {u"ff", VALUE_TYPE_UINT8, DISPLAY_UINT_HEX, 255},
      {u"1G", VALUE_TYPE_UINT32, DISPLAY_UINT_HEX, std::nullopt},
      {u"", VALUE_TYPE_UINT32, DISPLAY_UINT_HEX, 0},
      {u"FFFFFFFFFFFFFFFF", VALUE_TYPE_UINT64, DISPLAY_UINT_HEX, ~0ull},
      {u"10000000000000000", VALUE_TYPE_UINT64, DISPLAY_UINT_HEX, std::nullopt},
      {u"  -12x", VALUE_TYPE_INT32, DISPLAY_INT_DEC, static_cast<uint64_t>(-12)},
      {u"+7", VALUE_TYPE_UINT8, DISPLAY_UINT_DEC, 7},
      {u"abc", VALUE_TYPE_UINT8, DISPLAY_UINT_DEC, 0},
      {u"300", VALUE_TYPE_UINT8, DISPLAY_UINT_DEC, 300},  // the caller's range check refuses it
      {u"18446744073709551615", VALUE_TYPE_UINT64, DISPLAY_UINT_DEC, ~0ull},
      {u"9223372036854775808", VALUE_TYPE_UINT64, DISPLAY_UINT_DEC, 1ull << 63},
      {u"18446744073709551616", VALUE_TYPE_UINT64, DISPLAY_UINT_DEC, std::nullopt},
      {u"9223372036854775808", VALUE_TYPE_INT64, DISPLAY_INT_DEC, std::nullopt},
      {u"-9223372036854775808", VALUE_TYPE_INT64, DISPLAY_INT_DEC, 1ull << 63},
      {u"-5", VALUE_TYPE_UINT16, DISPLAY_UINT_DEC, std::nullopt},
      {u"-0", VALUE_TYPE_UINT16, DISPLAY_UINT_DEC, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumber(c.text, c.type, c.display), c.value)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(ValueText, TextsAreCopiedAndOtherTypesAreLeftOrRefused) {
  ValueBuffer out;
  EXPECT_EQ(ParseValue(u"pw", VALUE_TYPE_PASSWORD, 0, &out), PARSE_VALUE);
  EXPECT_EQ(out.Text(), u"pw");
  // A known text goes in first, so that PARSE_UNCHANGED can be seen to leave it alone.
  out = ValueBuffer::FromText(u"kept");
  EXPECT_EQ(ParseValue(u"1", VALUE_TYPE_BOOLEAN, 0, &out), PARSE_UNCHANGED);
  EXPECT_EQ(out.Text(), u"kept");
  // On the first round the buffer still holds "kept", so finding it empty shows that a refusal
  // clears it. VALUE_TYPE_STRING_ALT is refused here although it can be formatted.
  for (uint32_t type : {uint32_t{VALUE_TYPE_STRING_ALT}, uint32_t{VALUE_TYPE_TIME_HM}, 999u}) {
    EXPECT_EQ(ParseValue(u"1", type, 0, &out), PARSE_NO_VALUE);
    EXPECT_FALSE(out);
  }
}

// CountDigits takes the display before the type, the reverse of FormatValue. The minus sign
// counts, so -100 gives 4, but zero gives 0 although it formats as "0". An unknown display also
// gives 0.
TEST_F(ValueText, DigitsAreCountedInTheDisplayFormat) {
  const int64_t minus100 = -100;
  const uint32_t hex = 0x1000;
  const uint32_t zero = 0;
  EXPECT_EQ(CountDigits(ValueBytes(minus100), DISPLAY_INT_DEC, VALUE_TYPE_INT64), 4);
  EXPECT_EQ(CountDigits(ValueBytes(zero), DISPLAY_INT_DEC, VALUE_TYPE_UINT32), 0);
  EXPECT_EQ(CountDigits(ValueBytes(hex), DISPLAY_UINT_HEX, VALUE_TYPE_UINT32), 4);
  EXPECT_EQ(CountDigits(ValueBytes(hex), DISPLAY_UINT_DEC, VALUE_TYPE_UINT32), 4);
  EXPECT_EQ(CountDigits(ValueBytes(~0ull), DISPLAY_UINT_DEC, VALUE_TYPE_UINT64), 20);
  EXPECT_EQ(CountDigits(ValueBytes(hex), 0x40, VALUE_TYPE_UINT32), 0);
}

// The range record keeps the step at the value's own width: a 16-bit question's step of 1000
// stays 1000.
TEST_F(ValueText, RangesKeepTheirWholeStepAndFreeByKind) {
  // The test owns the record and frees it with the kind that matches the template's type. A step
  // cut to one byte would read 232, since 1000 is 3 * 256 + 232.
  auto* range = MakeNumberRange<uint16_t>(0, 60000, 1000, DISPLAY_UINT_DEC);
  ASSERT_NE(range, nullptr);
  WIDE_RANGE wide;
  ASSERT_TRUE(ReadWideRange(range, &wide));
  EXPECT_EQ(wide.step, 1000u);
  EXPECT_EQ(wide.maximum, 60000u);
  FreeBoundData(range, DATA_KIND_UINT16_RANGE);
  auto* signedRange = MakeNumberRange<int8_t>(-5, 100, 1, DISPLAY_INT_DEC);
  ASSERT_TRUE(ReadWideRange(signedRange, &wide));
  // Widening has to carry the sign: the byte 0xFB must become -5 in 64 bits, not 251.
  EXPECT_EQ(static_cast<int64_t>(wide.minimum), -5);
  FreeBoundData(signedRange, DATA_KIND_INT8_RANGE);
  FreeBoundData(nullptr, DATA_KIND_TEXT);
}

}  // namespace
}  // namespace gui::widgets
