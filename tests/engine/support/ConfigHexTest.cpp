// The hex forms of configuration strings, both ways, including the sizes the decoders ask for.
#include "engine/support/ConfigHex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Pool.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ParseHexNumberBytes, ReadsALittleEndianNumber) {
  struct Case {
    std::u16string text;
    Bytes bytes;
    UINTN digits;
  } cases[] = {
      {u"1A2", {0xA2, 0x01}, 3},
      {u"1a2&WIDTH", {0xA2, 0x01}, 3},
      {u"00FF", {0xFF, 0x00}, 4},
      {u"7", {0x07}, 1},
      {u"&", {}, 0},
  };
  for (const Case& c : cases) {
    uint8_t out[8];
    std::fill(std::begin(out), std::end(out), 0xEE);
    UINTN size = sizeof(out);
    UINTN digits = 99;
    ASSERT_EQ(ParseHexNumberBytes(out, &size, c.text.c_str(), &digits), EFI_SUCCESS);
    EXPECT_EQ(Bytes(out, out + size), c.bytes);
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(out[size], 0xEE) << "wrote past what it needs";
  }
}

TEST(ParseHexNumberBytes, AsksForRoomAndWritesNothing) {
  uint8_t out[2] = {0xEE, 0xEE};
  UINTN size = 2;
  EXPECT_EQ(ParseHexNumberBytes(out, &size, u"12345", nullptr), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(out[0], 0xEE);
}

TEST(DecodeConfigHexChars, FourDigitsToACharacter) {
  struct Case {
    std::u16string text;
    std::u16string characters;
  } cases[] = {
      {u"00410042", u"AB"},
      {u"0061", u"a"},
      {u"004A004b&", u"JK"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    char16_t out[8] = {};
    UINTN size = sizeof(out);
    UINTN digits = 0;
    ASSERT_EQ(DecodeConfigHexChars(out, &size, c.text.c_str(), &digits), EFI_SUCCESS);
    EXPECT_EQ(std::u16string(out, size / 2), c.characters);
  }
  char16_t one[1] = {u'#'};
  UINTN size = sizeof(one);
  EXPECT_EQ(DecodeConfigHexChars(one, &size, u"00410042", nullptr), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(one[0], u'#');
}

TEST(EncodeConfigHexValue, NumbersUpToEightBytesAndStringsBeyond) {
  fake::FakeFirmware firmware;
  struct Case {
    Bytes value;
    std::u16string text;
  } cases[] = {
      {{0x34, 0x12}, u"1234"},
      {{0x01, 0x00, 0x00, 0x00}, u"00000001"},
      {{0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}, u"0123456789ABCDEF"},
      {{'A', 0, 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0}, u"00410042"},  // the zeros after the text go
      {{'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0}, u"00410042004300440045"},  // no terminator
  };
  for (const Case& c : cases) {
    char16_t* text = nullptr;
    UINTN size = 0;
    ASSERT_EQ(EncodeConfigHexValue(&text, &size, c.value.data(), c.value.size()), EFI_SUCCESS);
    platform::PoolPtr<char16_t> owner(text);
    EXPECT_EQ(std::u16string(text), c.text);
    EXPECT_EQ(size, (c.text.size() + 1) * 2);
  }
  firmware.FailPoolAfter(0);
  char16_t* text = nullptr;
  UINTN size = 0;
  uint8_t value[2] = {};
  EXPECT_EQ(EncodeConfigHexValue(&text, &size, value, 2), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(text, nullptr);
}

TEST(BytesToHexNumberText, WritesTheGivenNumberOfDigits) {
  const uint8_t bytes[] = {0x0F, 0xA0};
  struct Case {
    UINTN digits;
    std::u16string text;
  } cases[] = {{4, u"A00F"}, {6, u"00A00F"}, {3, u"00F"}, {0, u""}};
  for (const Case& c : cases) {
    char16_t text[8];
    UINTN length = 99;
    EXPECT_EQ(BytesToHexNumberText(text, &length, bytes, 2, c.digits), EFI_SUCCESS);
    EXPECT_EQ(std::u16string(text), c.text);
    EXPECT_EQ(length, c.digits);
  }
}

TEST(EncodeStringAsConfigHex, TheNameFormInLowerCase) {
  char16_t text[32];
  UINTN size = sizeof(text);
  ASSERT_EQ(EncodeStringAsConfigHex(text, &size, u"Setup"), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"00530065007400750070");
  char16_t small[8] = {u'#'};
  size = sizeof(small);
  EXPECT_EQ(EncodeStringAsConfigHex(small, &size, u"Setup"), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 5u * 8 + 2);
  EXPECT_EQ(small[0], u'#');
}

TEST(EncodeBytesAsConfigHex, BytesInMemoryOrder) {
  const uint8_t bytes[] = {0x61, 0xDF, 0xE4, 0x8B};
  char16_t text[16];
  ASSERT_EQ(EncodeBytesAsConfigHex(text, bytes, 4), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"61dfe48b");
}

TEST(DecodeConfigName, StopsAtAnIncompleteGroupOrTheCapacity) {
  struct Case {
    std::u16string hex;
    UINTN capacity;
    std::u16string name;
  } cases[] = {
      {u"00530065007400750070&PATH", 16, u"Setup"},
      {u"00530065007&", 16, u"Se"},  // the third group has three digits
      {u"00530065007400750070", 3, u"Se"},
      {u"0053", 1, u""},
  };
  for (const Case& c : cases) {
    char16_t name[16];
    std::fill(std::begin(name), std::end(name), u'#');
    UINTN capacity = c.capacity;
    DecodeConfigName(c.hex.c_str(), &capacity, name);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(capacity, c.name.size());
  }
}

TEST(DecodeConfigBytes, PairsToBytesAndAnOddLastDigitAlone) {
  uint8_t bytes[4] = {};
  DecodeConfigBytes(u"61DFe4b", 7, bytes);
  EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0x61, 0xDF, 0xE4, 0x0B}));
}

TEST(ConfigHex, NamesAndNumbersSurviveTheRoundTrip) {
  char16_t hex[64];
  UINTN size = sizeof(hex);
  ASSERT_EQ(EncodeStringAsConfigHex(hex, &size, u"\u00C9t\u00E9 \u4E2D"), EFI_SUCCESS);
  char16_t name[16];
  UINTN capacity = 16;
  DecodeConfigName(hex, &capacity, name);
  EXPECT_EQ(std::u16string(name), u"\u00C9t\u00E9 \u4E2D");

  const uint8_t number[] = {0x78, 0x56, 0x34, 0x12, 0x00};
  char16_t digits[16];
  BytesToHexNumberText(digits, nullptr, number, 5, 10);
  uint8_t back[8] = {};
  UINTN backSize = sizeof(back);
  ASSERT_EQ(ParseHexNumberBytes(back, &backSize, digits, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Bytes(back, back + backSize), Bytes(number, number + 5));
}

}  // namespace
