// Wrapping: where lines break, how colour carries over, and that the result holds every line.
#include <algorithm>
#include <string>

#include "engine/text/TextScreen.h"
#include "platform/Pool.h"
#include "tests/engine/text/TextScreenFixture.h"

namespace {

struct WrapCase {
  const char16_t* text;
  uint64_t width;
  const char16_t* wrapped;
  uint64_t lines;
};

std::u16string Wrap(const char16_t* text, uint64_t width, uint64_t* lines) {
  platform::PoolPtr<char16_t> result(WrapText(text, width, lines));
  return result ? std::u16string(result.get()) : u"<null>";
}

TEST_F(TextScreenTest, WrapTextBreaksAtSpacesOrCutsHard) {
  const WrapCase cases[] = {
      {u"abc def", 5, u"abc\ndef\n", 2},
      {u"abcdefgh", 5, u"abcde\nfgh\n", 2},
      {u" abcdefg", 5, u" abcd\nefg\n", 2},  // the first character is never a break
      {u"fits", 5, u"fits\n", 1},
      {u"a\r\nb\rc\nd", 5, u"a\nb\nc\nd\n", 4},
      {u"one\n\ntwo", 5, u"one\n\ntwo\n", 3},
      {u"ab cd ef", 5, u"ab\ncd ef\n", 2},  // breaks only before the last fitting character
  };
  for (const WrapCase& c : cases) {
    uint64_t lines = 0;
    EXPECT_EQ(Wrap(c.text, c.width, &lines), c.wrapped) << c.width;
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(TextScreenTest, WrapTextRepeatsTheColourInForceAtEachLine) {
  uint64_t lines = 0;
  EXPECT_EQ(Wrap(u"\x1b[;31;mred redder", 6, &lines), u"\x1b[;31;mred\n\x1b[;31;mredder\n");
  EXPECT_EQ(lines, 2u);
}

TEST_F(TextScreenTest, WrapTextHoldsATextThatBreaksIntoManyColouredLines) {
  // Hundreds of short lines, each starting with the colour again: far more than the text's
  // length plus a few characters per screen row.
  const std::u16string colour = u"\x1b[1;33;m";
  std::u16string text = colour;
  for (int i = 0; i < 400; ++i) text += u"xxxxxxxx ";
  uint64_t lines = 0;
  std::u16string wrapped = Wrap(text.c_str(), 9, &lines);
  EXPECT_GE(lines, 400u);
  EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), u'\n'), static_cast<ptrdiff_t>(lines));
  EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), u'x'), 3200);
  for (size_t at = 0; at < wrapped.size(); at = wrapped.find(u'\n', at) + 1)
    EXPECT_EQ(wrapped.compare(at, colour.size(), colour), 0) << at;
}

TEST_F(TextScreenTest, WrapTextGivesNullWhenThePoolIsExhausted) {
  firmware.FailPoolAfter(0);
  uint64_t lines = 7;
  EXPECT_EQ(WrapText(u"abc", 5, &lines), nullptr);
  EXPECT_EQ(lines, 0u);
  DrawTextLines(0, 0, 10, 3, u"abc", 0x0F);
  EXPECT_EQ(CharAt(0, 0), u' ');
}

TEST_F(TextScreenTest, DrawTextLinesDrawsAtMostTheGivenLines) {
  DrawTextLines(2, 3, 5, 2, u"one two three", 0x1F);
  EXPECT_EQ(RowText(3, 2, 5), u"one  ");
  EXPECT_EQ(RowText(4, 2, 5), u"two  ");
  EXPECT_EQ(RowText(5, 2, 5), u"     ");
}

TEST_F(TextScreenTest, CharsFittingCountsWideGlyphsAsTwoColumns) {
  const char16_t text[] = {u'a', kWide, u'b', u'\0'};
  EXPECT_EQ(GetCharsFittingWidth(text, 2), 1);
  EXPECT_EQ(GetCharsFittingWidth(text, 3), 2);
  EXPECT_EQ(GetCharsFittingWidth(text, 10), 3);
  // A colour sequence takes no cell, so it takes no width either.
  EXPECT_EQ(GetCharsFittingWidth(u"\x1b[1;33;mabc\x1b[mde", 3), 14);
  EXPECT_EQ(TextColumnsOf(u"\x1b[1;33;mabc\x1b[m"), 3u);
  EXPECT_TRUE(IsWideGlyph(kWide));
  EXPECT_FALSE(IsWideGlyph(u'a'));
}

}  // namespace
