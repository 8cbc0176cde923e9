// The numeric control's value rules: the range test, the step and the text of a value, for
// unsigned, hexadecimal and signed questions of each width.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyMap.h"
#include "tests/firmware/FakeFirmware.h"
#include "tui/controls/TuiNumeric.h"

namespace {

class NumericRulesTest : public testing::Test {
 protected:
  fake::FakeFirmware firmware;
  char16_t text[32] = {};

  TUI_NUMERIC Numeric(uint8_t format, uint16_t width, int64_t minimum, int64_t maximum,
                      uint64_t step = 1) {
    TUI_NUMERIC n{};
    n.format = format;
    n.width = width;
    n.minimum = minimum;
    n.maximum = maximum;
    n.step = step;
    n.field.text = text;
    n.field.maxLength = 24;
    return n;
  }
  std::u16string Text(TUI_NUMERIC& n, uint64_t value) {
    FormatNumericText(n, value);
    return text;
  }
};

TEST_F(NumericRulesTest, AByteQuestionStopsAtItsBoundsAndRefusesWhatDoesNotFit) {
  TUI_NUMERIC n = Numeric(NUMBER_FORMAT_UNSIGNED, 1, 0, 255);
  uint64_t v = 255;
  EXPECT_FALSE(StepValue(n, &v, KEYCODE_PLUS));
  EXPECT_EQ(v, 255u);
  v = 0;
  EXPECT_FALSE(StepValue(n, &v, KEYCODE_MINUS));
  EXPECT_EQ(v, 0u);
  EXPECT_TRUE(StepValue(n, &v, KEYCODE_PLUS));
  EXPECT_EQ(Text(n, v), u"1");
  EXPECT_FALSE(IsInRange(n, 300)) << "a typed 300 is tested as typed, not as 44";
}

TEST_F(NumericRulesTest, SignedQuestionsCountInTheirWidthWithoutWrapping) {
  TUI_NUMERIC n = Numeric(NUMBER_FORMAT_SIGNED, 1, -128, 127, 5);
  EXPECT_EQ(Text(n, 0xFF), u"-1");
  uint64_t v = 126;
  EXPECT_FALSE(StepValue(n, &v, KEYCODE_PLUS)) << "126 + 5 passes 127 and changes nothing";
  EXPECT_EQ(v, 126u);
  v = 0x83;  // -125
  EXPECT_FALSE(StepValue(n, &v, KEYCODE_MINUS));
  EXPECT_TRUE(StepValue(n, &v, KEYCODE_PLUS));
  EXPECT_EQ(Text(n, v), u"-120");
  EXPECT_FALSE(IsInRange(n, 200));
  EXPECT_TRUE(IsInRange(n, static_cast<uint64_t>(-128)));
}

TEST_F(NumericRulesTest, WideUnsignedQuestionsCompareAndPrintUnsigned) {
  TUI_NUMERIC n = Numeric(NUMBER_FORMAT_UNSIGNED, 8, 0, -1);  // maximum all ones
  EXPECT_TRUE(IsInRange(n, 0xFFFFFFFFFFFFFFFEull)) << "a maximum of all ones refuses nothing";
  EXPECT_EQ(Text(n, 0xFFFFFFFFFFFFFFFEull), u"18446744073709551614");
  uint64_t v = ~0ull;
  EXPECT_FALSE(StepValue(n, &v, KEYCODE_PLUS)) << "no wrap past the top";
  TUI_NUMERIC hex = Numeric(NUMBER_FORMAT_HEX, 4, 0x10, 0xFFFFFFFF, 0x10);
  EXPECT_EQ(Text(hex, 0xABCD), u"abcd");
  EXPECT_FALSE(IsInRange(hex, 0xF));
  v = 0x10;
  EXPECT_FALSE(StepValue(hex, &v, KEYCODE_MINUS));
}

}  // namespace
