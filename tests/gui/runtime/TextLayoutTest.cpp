// Measuring, breaking and laying out text with the firmware's Latin font.
#include "gui/runtime/TextLayout.h"

#include <gtest/gtest.h>

#include "gui/runtime/TextColourScanner.h"
#include "gui/runtime/TextMeasure.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/gui/FontFiles.h"

namespace gui {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fontBytes_ = test::ReadFontFile("LumoSans.ttf");
    typeface_ = canvas::Typeface::FromMemory(fontBytes_);
    ASSERT_TRUE(typeface_);
    paint_.font = canvas::Font(typeface_.get(), 16);
    paint_.paint.antiAlias = true;
    ASSERT_TRUE(bitmap_.Allocate(200, 120));
    bitmap_.Erase(canvas::kWhite);
    canvas_.SetTarget(&bitmap_);
  }

  float Width(std::u16string_view text) const {
    return static_cast<float>(MeasureTextWidth(text, paint_));
  }
  void Layout(std::u16string_view text, TextLayoutMode mode, float width, float height = 120) {
    layout_.box = {0, 0, width, height};
    layout_.mode = mode;
    layout_.SetText(text, &paint_);
    layout_.Draw(canvas_, layout_.Text(), paint_);
  }
  // Whether any pixel in the column range differs from white.
  bool Inked(int32_t left, int32_t right, canvas::Color colour = 0) const {
    for (int32_t y = 0; y < bitmap_.Height(); ++y)
      for (int32_t x = left; x < right; ++x) {
        const canvas::Pixel p = bitmap_.At(x, y);
        if (colour == 0 ? p != 0xFFFFFFFF : p == colour) return true;
      }
    return false;
  }

  fake::FakeFirmware firmware_;
  std::vector<uint8_t> fontBytes_;
  std::unique_ptr<canvas::Typeface> typeface_;
  TextPaint paint_;
  canvas::Bitmap bitmap_;
  canvas::Canvas canvas_;
  CTextLayout layout_;
};

TEST_F(TextLayoutTest, FitIncludesTheCharacterThatReachesTheLimitAndBreakExcludesIt) {
  const float abc = Width(u"abc");
  EXPECT_EQ(FitTextToWidth(u"abcdef", paint_, abc), 3u);
  EXPECT_EQ(BreakLineAtWord(u"abcdef", paint_, abc), 3u);
  EXPECT_EQ(BreakLineAtWord(u"abcdef", paint_, abc - 1), 2u);
  EXPECT_EQ(FitTextToWidth(u"abcdef", paint_, 1000), 6u);
  // A word at the start that does not fit is cut; a first character that alone does not fit
  // still makes a line, a surrogate pair as one.
  EXPECT_EQ(BreakLineAtWord(u"abcdef ghi", paint_, abc), 3u);
  EXPECT_EQ(BreakLineAtWord(u"W", paint_, 1), 1u);
  EXPECT_EQ(BreakLineAtWord(u"\U0001F600x", paint_, 1), 2u);
}

TEST_F(TextLayoutTest, ACutTextEndsInAnEllipsisWithoutTheSpacesBeforeIt) {
  constexpr std::u16string_view kName = u"P0: QEMU HARDDISK (1024M)";
  const struct {
    float width;
    std::u16string_view shown;
  } cases[] = {
      {Width(kName) + 1, kName},
      {Width(u"P0: QEMU HARD\u2026") + 1, u"P0: QEMU HARD\u2026"},
      {Width(u"P0: QEMU \u2026") + 1, u"P0: QEMU\u2026"},
      {1, u"\u2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(ElideToWidth(kName, paint_, c.width), c.shown) << c.width;
}

TEST_F(TextLayoutTest, WordsBreakAfterTheirSpaceAndLineFeedsAlwaysEndALine) {
  Layout(u"abc def", TextLayoutMode::kLinesWords, Width(u"abc d") + 1);
  EXPECT_EQ(layout_.LastLine(), 1);
  EXPECT_EQ(layout_.LineStart(0), 0u);
  EXPECT_EQ(layout_.LineEnd(0), 3u);  // the space is left out
  EXPECT_EQ(layout_.LineStart(1), 4u);
  EXPECT_EQ(layout_.LineEnd(1), 7u);
  EXPECT_EQ(layout_.LineBaseline(1) - layout_.LineBaseline(0), 16);

  Layout(u"ab\ncd", TextLayoutMode::kLinesWords, 190);
  EXPECT_EQ(layout_.LastLine(), 1);
  EXPECT_EQ(layout_.LineEnd(0), 2u);
  EXPECT_EQ(layout_.LineStart(1), 3u);
  EXPECT_EQ(layout_.Text(), u"ab\ncd");  // the copy keeps its line feed; only drawing blanks it
}

TEST_F(TextLayoutTest, AFinalLineFeedAddsAnEmptyLineAndLineFiftyIsTheLast) {
  Layout(u"ab\n", TextLayoutMode::kLinesWords, 190);
  EXPECT_EQ(layout_.LastLine(), 1);
  EXPECT_EQ(layout_.LineStart(1), 3u);
  EXPECT_EQ(layout_.LineEnd(1), 3u);

  // Sixty one-character lines ending in a line feed, in a box tall enough for all: the tables
  // stop at fifty lines and nothing is written past them.
  std::u16string many;
  for (int i = 0; i < 60; ++i) many += u"x\n";
  layout_.lineFactor = 0.01f;
  Layout(many, TextLayoutMode::kLinesWords, 190, 10000);
  EXPECT_EQ(layout_.LastLine(), MAX_TEXT_LINES - 1);
}

TEST_F(TextLayoutTest, LinesAreKeptWhileTheyStartAboveTheBoxBottomWhereverTheBoxIs) {
  // Four 16 px lines start inside a 60 px box, whether it starts at 0 or lower down the canvas.
  for (float top : {0.0f, 50.0f}) {
    layout_.box = {0, top, Width(u"abc") + 1, top + 60};
    layout_.mode = TextLayoutMode::kLinesWords;
    layout_.SetText(u"abc abc abc abc abc", &paint_);
    layout_.Draw(canvas_, layout_.Text(), paint_);
    EXPECT_EQ(layout_.LastLine(), 3) << "box top " << top;
  }
}

TEST_F(TextLayoutTest, CountsLinesAndLeavesNothingForABoxWithoutWidth) {
  layout_.mode = TextLayoutMode::kLinesWords;
  layout_.box = {0, 0, Width(u"abc d") + 1, 100};
  layout_.SetText(u"", &paint_);
  EXPECT_EQ(layout_.CountLines(), 1u);
  layout_.SetText(u"abc def", &paint_);
  EXPECT_EQ(layout_.CountLines(), 2u);
  EXPECT_FLOAT_EQ(layout_.GetTextHeight(), 32);
  layout_.box = {10, 0, 10, 100};
  EXPECT_EQ(layout_.CountLines(), 0u);
  layout_.Draw(canvas_, layout_.Text(), paint_);
  EXPECT_FALSE(Inked(0, 200));
}

TEST_F(TextLayoutTest, ColourSequencesColourWhatFollowsThem) {
  // A single parameter sets nothing; "1;31;40" sets code 31, in both written forms.
  Layout(u"I\x1b[31mI\x1b[1;31;40mI\\x1b[0;32;mI", TextLayoutMode::kOneLineWords, 190);
  EXPECT_EQ(layout_.Text(), u"IIII");
  const auto third = static_cast<int32_t>(Width(u"II"));
  const auto fourth = static_cast<int32_t>(Width(u"III"));
  EXPECT_FALSE(Inked(0, third, 0xFFFF0037));
  EXPECT_TRUE(Inked(0, third, 0xFF000000));
  EXPECT_TRUE(Inked(third, fourth, 0xFFFF0037));
  EXPECT_TRUE(Inked(fourth, 200, 0xFF178918));
  EXPECT_EQ(TextColourForCode(44), 0xFFFFFF10u);
  EXPECT_EQ(TextColourForCode(99), 0xFF000000u);
}

TEST_F(TextLayoutTest, CaretIndexComesFromTheNearestBoundaryOrTheMoveKind) {
  Layout(u"abc def", TextLayoutMode::kLinesWords, 190);
  const float a = Width(u"a");
  const float ab = Width(u"ab");
  const float half = (a + ab) / 2;
  EXPECT_EQ(layout_.NearestIndexAtX(0, half), 2);
  EXPECT_EQ(layout_.NearestIndexAtX(0, half - 1), 1);
  EXPECT_EQ(layout_.IndexAtX(0, 0, ab), 2u);  // exactly on a boundary
  EXPECT_EQ(layout_.IndexAtX(INDEX_AT_X_MOVE_UP, 0, ab - 1), 2u);
  EXPECT_EQ(layout_.IndexAtX(INDEX_AT_X_MOVE_DOWN, 0, ab - 1), 1u);
  EXPECT_EQ(layout_.IndexAtX(0, 0, ab - 1), 0u);
}

TEST_F(TextLayoutTest, SurrogatePairsMeasureAsOneCharacterAndALoneHighOneStaysInTheText) {
  EXPECT_EQ(CharacterAt(u"\U0001F600", 0).units, 2u);
  const std::u16string lone = u"a\xD83D";
  EXPECT_EQ(CharacterAt(lone, 1).units, 1u);
  EXPECT_EQ(MeasureTextWidth(lone, paint_),
            MeasureTextWidth(u"a", paint_) + MeasureTextWidth(u"\xD83D", paint_));
}

}  // namespace
}  // namespace gui
