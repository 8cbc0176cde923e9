/*
 * Checks the parsers for the colour and status prefixes that option texts may carry. A prefix
 * holds a two-digit hexadecimal count that says how many of the characters after it are shown, but
 * never more than are present. The colour parser answers with an empty optional when there is no
 * complete prefix, while the status parser returns a marker whose `shown` is false.
 */
#include "gui/widgets/OptionMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace gui::widgets {
namespace {

TEST(OptionMarkup, AColourPrefixShowsItsCountOfCharactersInItsColours) {
  const auto markup = ParseColorMarkup(u"[:C 0A FFFF0000 FF000000 Overheated sensor");
  ASSERT_TRUE(markup.has_value());
  // 0A is ten in hexadecimal, exactly the letters of "Overheated"; the rest of the text is left
  // out.
  EXPECT_EQ(std::u16string(markup->shown), u"Overheated");
  EXPECT_EQ(markup->textColor, 0xFFFF0000u);
  EXPECT_EQ(markup->backgroundColor, 0xFF000000u);
  // Lower-case digits read as 0, so "ff" gives no colour at all.
  EXPECT_EQ(ParseColorMarkup(u"[:C 02 ffff0000 FF000000 Hi")->textColor, 0u);
}

TEST(OptionMarkup, ShortOrAbsentTextsAreNeverReadPastTheirEnd) {
  EXPECT_FALSE(ParseColorMarkup(u"[:C 0A FFFF").has_value());  // header cut short
  EXPECT_FALSE(ParseColorMarkup(OptionText(nullptr)).has_value());
  // n = 0xFF with four characters present shows those four.
  EXPECT_EQ(std::u16string(ParseColorMarkup(u"[:C FF FFFFFFFF FF000000 Four")->shown), u"Four");
  EXPECT_FALSE(IsStatusMarker(u"[:R 05 R"));
  EXPECT_FALSE(ParseStatusMarker(OptionText(nullptr)).shown);
  const StatusMarker cut = ParseStatusMarker(u"[:R FF Rxxxx]Err");
  EXPECT_TRUE(cut.shown);
  // FF asks for 255 characters and only three follow the bracket.
  EXPECT_EQ(std::u16string(cut.text), u"Err");
}

TEST(OptionMarkup, AStatusMarkerNamesItsColourAndLength) {
  const StatusMarker error = ParseStatusMarker(u"[:R 05 Rxxxx]Error and more");
  EXPECT_TRUE(error.shown);
  EXPECT_EQ(std::u16string(error.text), u"Error");
  EXPECT_EQ(error.color, STATUS_COLOR_RED);
  EXPECT_EQ(ParseStatusMarker(u"[:S 02 Bxxxx]OK").color, STATUS_COLOR_WHITE);
  EXPECT_TRUE(IsStatusMarker(u"[:N 00 Bxxxx]"));
  // An N marker is recognised as a marker, yet it is not shown even when it has a count and text.
  EXPECT_FALSE(ParseStatusMarker(u"[:N 05 Rxxxx]Error").shown);
  EXPECT_FALSE(ParseStatusMarker(u"[;R 05 Rxxxx]Error").shown);
  // Only the first 128 status characters are looked at.
  const std::u16string longText = u"[:S C8 Bxxxx]" + std::u16string(200, u'x');
  // C8 is 200 and 200 characters are present, so only the limit can shorten the text.
  EXPECT_EQ(ParseStatusMarker(longText).text.size(), STATUS_TEXT_LIMIT);
}

}  // namespace
}  // namespace gui::widgets
