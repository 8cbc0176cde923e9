// The POST message area: lines, scrolling, and the move below the small logo when it is shown.
#include "engine/text/PostMessageArea.h"

#include "tests/engine/text/TextScreenFixture.h"

namespace {

class PostMessageAreaTest : public TextScreenTest {
 protected:
  void SetUp() override {
    TextScreenTest::SetUp();
    // Assigning a whole new value also resets the fields not named here, such as top and the
    // cursor, so nothing carries over from an earlier test. The bottom row 24 still belongs to the
    // area.
    PostArea() = {.right = 80, .bottom = 24};
  }
};

TEST_F(PostMessageAreaTest, LinesCollectUnflushedUntilTheAreaIsShown) {
  for (const char16_t* line : {u"one", u"two", u"three", u"four", u"five"})
    PrintPostMessage(line, POST_MESSAGE_LINE);
  EXPECT_EQ(RowText(4, 0, 4), u"five");
  EXPECT_EQ(console.written(), 0u);

  ShowPostMessageArea(5);
  EXPECT_EQ(RowText(0, 0, 3), u"   ");
  // The five rows move down by 5, from rows 0 to 4 to rows 5 to 9, and the cursor moves with them
  // from row 5 to 10.
  EXPECT_EQ(RowText(5, 0, 3), u"one");
  EXPECT_EQ(RowText(9, 0, 4), u"five");
  EXPECT_EQ(console.RowText(9).substr(0, 4), u"five");
  EXPECT_EQ(PostArea().top, 5u);
  EXPECT_EQ(PostArea().cursorRow, 10u);

  // Shown: a message reaches the console at once.
  PrintPostMessage(u"six", POST_MESSAGE_LINE);
  EXPECT_EQ(console.RowText(10).substr(0, 3), u"six");
}

TEST_F(PostMessageAreaTest, ShownWithNothingPrintedTheAreaStartsBelowTheLogo) {
  // Even with no text to move, the call takes the cursor along, so the first message lands on row
  // 6 instead of row 0.
  ShowPostMessageArea(6);
  PrintPostMessage(u"first", POST_MESSAGE_LINE);
  EXPECT_EQ(RowText(6, 0, 5), u"first");
  EXPECT_EQ(RowText(0, 0, 5), u"     ");
}

TEST_F(PostMessageAreaTest, TooManyLinesForTheRoomBelowTheLogoKeepTheNewest) {
  for (int i = 0; i < 24; ++i) {
    char16_t line[] = {static_cast<char16_t>(u'A' + i), u'\0'};
    PrintPostMessage(line, POST_MESSAGE_LINE);
  }
  ShowPostMessageArea(20);
  // The lines A to X stand on rows 0 to 23. From row 20 on, a screen of 31 rows has room for 11,
  // so N to X stay and A to M are dropped.
  EXPECT_EQ(CharAt(0, 30), u'X');  // the 24th line ends on the last screen row
  EXPECT_EQ(CharAt(0, 20), u'N');
}

TEST_F(PostMessageAreaTest, ALinePastTheBottomScrollsOnceAndPrintsOnTheBottomRow) {
  PrintPostMessage(u"top", POST_MESSAGE_LINE);
  PrintPostMessage(u"second", POST_MESSAGE_LINE);
  // Row 25 is one below the area's bottom. The scroll drops "top" and moves "second" from row 1 to
  // row 0, which frees row 24 for the new line.
  PostArea().cursorRow = 25;
  PrintPostMessage(u"new", POST_MESSAGE_LINE);
  EXPECT_EQ(RowText(0, 0, 6), u"second");
  EXPECT_EQ(RowText(24, 0, 3), u"new");
}

TEST_F(PostMessageAreaTest, CarriageReturnOverwritesAndLineFeedMovesDown) {
  // The carriage return goes back to column 0 of the same row; the step to row 1 comes from the
  // line mode at the end.
  PrintPostMessage(u"a\rb", POST_MESSAGE_LINE);
  EXPECT_EQ(CharAt(0, 0), u'b');
  EXPECT_EQ(PostArea().cursorRow, 1u);
  // The pair \r\n moves down just once, so c, d and e take rows 1 to 3, and the line mode then
  // leaves the cursor on row 4.
  PrintPostMessage(u"c\r\nd\ne", POST_MESSAGE_LINE);
  EXPECT_EQ(CharAt(0, 1), u'c');
  EXPECT_EQ(CharAt(0, 2), u'd');
  EXPECT_EQ(CharAt(0, 3), u'e');
  EXPECT_EQ(PostArea().cursorRow, 4u);
}

TEST_F(PostMessageAreaTest, TextModeContinuesAtTheCursorAndLongLinesAreCut) {
  PrintPostMessage(u"ab", POST_MESSAGE_CONTINUE);
  PrintPostMessage(u"cd", POST_MESSAGE_CONTINUE);
  EXPECT_EQ(RowText(0, 0, 4), u"abcd");
  EXPECT_EQ(PostArea().cursorColumn, 4u);

  // A line goes on at the cursor, is cut at the area's right edge and goes on below.
  std::u16string longLine(85, u'z');
  // The line starts at column 4, so 76 characters fit before column 80 and the other 9 go on in
  // row 1.
  PrintPostMessage(longLine.c_str(), POST_MESSAGE_LINE);
  EXPECT_EQ(CharAt(79, 0), u'z');
  EXPECT_EQ(CharAt(80, 0), u' ');
  EXPECT_EQ(RowText(1, 0, 10), u"zzzzzzzzz ");
  EXPECT_EQ(PostArea().cursorRow, 2u);
}

TEST_F(PostMessageAreaTest, RepackKeepsTheFirstColumnsOfThePrintedRows) {
  PrintPostMessage(u"0123456789", POST_MESSAGE_LINE);
  PrintPostMessage(u"abcdefghij", POST_MESSAGE_LINE);
  RepackScreenRows(5);
  // The kept cells are packed end to end, as on a screen 5 columns wide: the second row's "abcde"
  // now starts at cell 5.
  EXPECT_EQ(RowText(0, 0, 12), u"01234abcde  ");
  RepackScreenRows(200);  // wider: nothing
  EXPECT_EQ(RowText(0, 0, 5), u"01234");
}

}  // namespace
