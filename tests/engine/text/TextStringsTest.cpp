// Number parsing, two-digit numbers, copies and timer events.
#include "engine/text/TextStrings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/TimerEvent.h"
#include "platform/Pool.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

// The value is the unsigned 64-bit pattern of the result, so a negative number is expected in
// two's complement.
struct NumberCase {
  const char16_t* text;
  uint32_t base;
  uint64_t value;
};

TEST(TextStrings, ParseNumberReadsItsBaseUpToTheFirstOtherCharacter) {
  fake::FakeFirmware firmware;
  const NumberCase cases[] = {
      {u"-42", NUMBER_BASE_SIGNED_DECIMAL, static_cast<uint64_t>(-42)},
      {u"42", NUMBER_BASE_SIGNED_DECIMAL, 42},
      {u"1F", NUMBER_BASE_HEX, 31},
      {u"ff", NUMBER_BASE_HEX, 255},
      {u"0x10", NUMBER_BASE_HEX, 0},
      {u"12ab", NUMBER_BASE_DECIMAL, 12},
      {u"-5", NUMBER_BASE_DECIMAL, 0},
      {u"", NUMBER_BASE_DECIMAL, 0},
      {u"12", 8, 0},
  };
  // Parsing keeps what it read before the first foreign character: "0x10" gives the 0 before the
  // 'x', and "12ab" gives 12. A minus counts only in the signed base, and base 8 gives 0 even for
  // valid digits.
  for (const NumberCase& c : cases) EXPECT_EQ(ParseNumber(c.text, c.base), c.value) << c.base;
}

TEST(TextStrings, FormatTwoDigitsPadsSingleDigits) {
  fake::FakeFirmware firmware;
  char16_t buffer[11];
  EXPECT_EQ(std::u16string(FormatTwoDigits(7, buffer)), u"07");
  EXPECT_EQ(std::u16string(FormatTwoDigits(12, buffer)), u"12");
  // Two digits are the minimum, not a limit, so the buffer needs room for longer numbers too.
  EXPECT_EQ(std::u16string(FormatTwoDigits(123, buffer)), u"123");
}

TEST(TextStrings, CopiesConvertBetweenAsciiAndUcs2) {
  fake::FakeFirmware firmware;
  // The copies are pool memory that the caller owns. Declared after the firmware, these pointers
  // free them before it is destroyed.
  platform::PoolPtr<char16_t> wide(DuplicateAsciiAsUnicode("a\xE9"));
  // Bytes widen as unsigned values: 0xE9 becomes 0x00E9 and not a sign-extended 0xFFE9.
  EXPECT_EQ(std::u16string(wide.get()), u"a\u00E9");
  platform::PoolPtr<char> narrow(DuplicateUnicodeAsAscii(u"b\u0141"));
  // Narrowing keeps the low byte, so 0x0141 becomes 0x41, an 'A'.
  EXPECT_EQ(std::string(narrow.get()), "bA");
  platform::PoolPtr<char16_t> same(DuplicateString(u"same"));
  EXPECT_EQ(std::u16string(same.get()), u"same");
  EXPECT_EQ(DuplicateString(nullptr), nullptr);
  firmware.FailPoolAfter(0);
  EXPECT_EQ(DuplicateAsciiString("x"), nullptr);
}

TEST(TextStrings, TimerEventsAreCreatedArmedAndClosed) {
  fake::FakeFirmware firmware;
  EFI_EVENT event = nullptr;
  ASSERT_EQ(CreateTimerEvent(&event, nullptr, nullptr, TimerRelative, 10, TPL_CALLBACK),
            EFI_SUCCESS);
  EXPECT_NE(event, nullptr);
  size_t open = firmware.OpenEventCount();
  CloseEventAndClear(&event);
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(firmware.OpenEventCount(), open - 1);
  // The first call set the event to null, so closing it again does nothing; a null pointer to the
  // event is accepted as well.
  CloseEventAndClear(&event);
  CloseEventAndClear(nullptr);
}

}  // namespace
