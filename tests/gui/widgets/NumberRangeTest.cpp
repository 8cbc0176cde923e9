/*
 * Checks the limit, length and step arithmetic behind numeric entry. Limits and values are passed
 * as raw 64-bit patterns, and the range's first member decides whether they are compared as signed
 * or unsigned. A step that would leave the range gives no value at all, so callers must test the
 * result before using it.
 */
#include "gui/widgets/NumberRange.h"

#include <gtest/gtest.h>

namespace gui::widgets {
namespace {

// The conversion is modulo 2^64, so -5 becomes 2^64 - 5 and turns back into -5 when read as
// signed.
constexpr uint64_t Bits(int64_t value) { return static_cast<uint64_t>(value); }

TEST(NumberRange, LimitsCompareInTheValuesSignedness) {
  const NumberRange signedRange{true, Bits(-5), 100, 1, NUMBER_FORMAT_SIGNED};
  // Read as unsigned, the minimum would be a huge number and 7 would fall below it.
  EXPECT_TRUE(signedRange.Contains(7));
  EXPECT_TRUE(signedRange.Contains(Bits(-5)));
  EXPECT_FALSE(signedRange.Contains(Bits(-6)));
  EXPECT_FALSE(signedRange.Contains(101));
  // 300 parsed for an 8-bit field is refused before it could be cut to 44.
  const NumberRange byte{false, 0, 255, 1, NUMBER_FORMAT_UNSIGNED};
  EXPECT_FALSE(byte.Contains(300));
  const NumberRange wide{false, 0, UINT64_MAX, 1, NUMBER_FORMAT_UNSIGNED};
  EXPECT_TRUE(wide.Contains(Bits(INT64_MIN)));  // 2^63 is a large unsigned number
}

TEST(NumberRange, EntryLengthIsTheLongerLimitsText) {
  struct Case {
    NumberRange range;
    uint16_t length;
  };
  // A minus sign counts as a character, so -30..0 needs 3. Both 64-bit extremes need 20: the
  // unsigned maximum has 20 digits, and the signed minimum has 19 and its sign.
  const Case cases[] = {
      {{true, Bits(-9), 9, 1, NUMBER_FORMAT_SIGNED}, 2},
      {{true, Bits(-30), 0, 1, NUMBER_FORMAT_SIGNED}, 3},
      {{false, 0, 0, 1, NUMBER_FORMAT_UNSIGNED}, 1},
      {{false, 0, 100, 1, NUMBER_FORMAT_UNSIGNED}, 3},
      {{false, 0, 0x1000, 1, NUMBER_FORMAT_HEX}, 4},
      {{false, 0, UINT64_MAX, 1, NUMBER_FORMAT_UNSIGNED}, 20},
      {{true, Bits(INT64_MIN), INT64_MAX, 1, NUMBER_FORMAT_SIGNED}, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.range.MaximumTextLength(), c.length)
        << static_cast<int64_t>(c.range.minimum) << ".." << c.range.maximum;
  }
}

TEST(NumberRange, StepsStopAtTheLimitsWithoutWrapping) {
  const NumberRange range{false, 3, 250, 5, NUMBER_FORMAT_UNSIGNED};
  EXPECT_EQ(range.StepUp(245), 250u);
  // 246 + 5 is 251, over the maximum. The step is refused, not shortened to 250.
  EXPECT_EQ(range.StepUp(246), std::nullopt);
  EXPECT_EQ(range.StepDown(3), std::nullopt);
  EXPECT_EQ(range.StepDown(8), 3u);
  const NumberRange top{false, 0, UINT64_MAX, 2, NUMBER_FORMAT_UNSIGNED};
  // Adding 2 here would wrap to 0, which lies inside the range, so checking the sum alone would
  // not catch it.
  EXPECT_EQ(top.StepUp(UINT64_MAX - 1), std::nullopt);
  const NumberRange negative{true, Bits(-10), 10, 4, NUMBER_FORMAT_SIGNED};
  EXPECT_EQ(negative.StepDown(Bits(-6)), Bits(-10));
  EXPECT_EQ(negative.StepDown(Bits(-7)), std::nullopt);
  const NumberRange bottom{true, Bits(INT64_MIN), 0, 1, NUMBER_FORMAT_SIGNED};
  EXPECT_EQ(bottom.StepDown(Bits(INT64_MIN)), std::nullopt);
}

TEST(NumberRange, AlignmentLowersOntoTheGridFromTheMinimum) {
  // The grid starts at the minimum, not at 0: 3, 8, 13, 18, so 14 drops to 13.
  EXPECT_EQ((NumberRange{false, 3, 100, 5, NUMBER_FORMAT_UNSIGNED}.AlignToStep(14)), 13u);
  EXPECT_EQ((NumberRange{true, Bits(-7), 7, 5, NUMBER_FORMAT_SIGNED}.AlignToStep(Bits(-3))),
            Bits(-7));
  // A step of 0 has no grid, and the value comes back unchanged.
  EXPECT_EQ((NumberRange{false, 0, 100, 0, NUMBER_FORMAT_UNSIGNED}.AlignToStep(37)), 37u);
}

}  // namespace
}  // namespace gui::widgets
