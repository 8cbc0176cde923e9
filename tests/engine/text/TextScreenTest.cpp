// The screen buffer: reset, save and restore, and what drawing leaves in the cells.
#include "engine/text/TextScreen.h"

#include "tests/engine/text/TextScreenFixture.h"

namespace {

TEST_F(TextScreenTest, ClearScreenResetsEveryCellAndMarksEveryRowDirty) {
  DrawString(3, 4, u"dirty", 0x1F);
  DirtyRows() = {};
  ClearScreen();
  EXPECT_EQ(ScreenBuffer()->Signature, SCREEN_BUFFER_LIVE_SIGNATURE);
  EXPECT_EQ(CharAt(3, 4), u' ');
  EXPECT_EQ(AttributeAt(3, 4), kAttributeReset);
  EXPECT_EQ(DirtyRows().first, 0u);
  EXPECT_EQ(DirtyRows().last, 30u);
}

TEST_F(TextScreenTest, RestoreBringsBackTheCopyRedrawsEveryRowAndForgetsTheCopy) {
  DrawString(0, 0, u"before", 0x1F);
  MarkRowsDirty(0, 30);
  FlushScreenBuffer();
  SCREEN_BUFFER* saved = SaveScreen();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Signature, SCREEN_BUFFER_SAVED_SIGNATURE);
  DrawString(0, 0, u"popup!", 0x4F);

  console.ResetCounts();
  RestoreScreen(saved);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(RowText(0, 0, 6), u"before");
  EXPECT_EQ(ScreenBuffer()->Signature, SCREEN_BUFFER_LIVE_SIGNATURE);
  EXPECT_EQ(console.RowText(0).substr(0, 6), u"before");
  // Rows equal to what the console showed are written again too.
  EXPECT_GE(console.written(), 31u * 100u - 1);

  console.ResetCounts();
  RestoreScreen(saved);  // the same owner again: nothing happens, nothing freed is read
  EXPECT_EQ(console.written(), 0u);
  size_t live = firmware.LivePoolAllocations();
  SCREEN_BUFFER stray{};
  SCREEN_BUFFER* strayPointer = &stray;
  RestoreScreen(strayPointer);
  EXPECT_EQ(strayPointer, &stray);
  EXPECT_EQ(firmware.LivePoolAllocations(), live);
}

struct ColourCase {
  const char16_t* text;
  uint8_t callAttribute;
  uint8_t expected;  // of the character after the sequence
};

TEST_F(TextScreenTest, ColourSequencesChangeTheAttributeOfTheCharactersAfterThem) {
  const ColourCase cases[] = {
      {u"\x1b[1;33;mX", 0x17, 0x1E},    // bright, foreground yellow, no background
      {u"\x1b[0;37;40mX", 0x1F, 0x07},  // all three
      {u"\x1b[44mX", 0x07, 0x17},       // a single number is the background
      {u"\x1b[;31;mX", 0x0F, 0x04},     // a foreground clears bright
      {u"\x1b[mX", 0x1E, 0x1E},         // no numbers: back to the call's attribute
      {u"\x1b[;99;mX", 0x17, 0x10},     // a code in neither table is colour 0
      {u"\x1b[1;33;mX", 0x00, 0x0E},    // attribute 0 still takes the sequence's
  };
  for (const ColourCase& c : cases) {
    ResetScreenBuffer();
    DrawString(0, 0, c.text, c.callAttribute);
    EXPECT_EQ(CharAt(0, 0), u'X') << std::u16string(c.text).size();
    EXPECT_EQ(AttributeAt(0, 0), c.expected) << c.expected;
  }
}

TEST_F(TextScreenTest, AttributeZeroKeepsTheCellsAttributes) {
  FillArea(0, 2, 10, 1, 0x4E);
  DrawString(0, 2, u"plain", kAttributeKeep);
  EXPECT_EQ(RowText(2, 0, 5), u"plain");
  EXPECT_EQ(AttributeAt(0, 2), 0x4E);
  EXPECT_EQ(AttributeAt(4, 2), 0x4E);
}

TEST_F(TextScreenTest, WideGlyphsTakeTwoCellsAndRunOnIntoTheNextRow) {
  const char16_t wide[] = {kWide, u'\0'};
  DrawString(98, 0, wide, 0x0F);
  EXPECT_EQ(CharAt(98, 0), kWide);
  EXPECT_EQ(AttributeAt(99, 0), 0x0F);
  DrawString(99, 1, wide, 0x1F);
  EXPECT_EQ(CharAt(99, 1), kWide);
  EXPECT_EQ(AttributeAt(0, 2), 0x1F);

  // Past the last cell nothing is written; past the last row nothing at all.
  DrawString(99, 30, u"abc", 0x1F);
  EXPECT_EQ(CharAt(99, 30), u'a');
  DrawString(0, 31, u"abc", 0x1F);
  EXPECT_EQ(ScreenBuffer()->Character[kScreenCells - 1], u'a');
}

TEST_F(TextScreenTest, ModeMarkersTakeNoCell) {
  DrawString(0, 0,
             u"\xFFF0"
             u"a\xFFF1"
             u"b",
             0x0F);
  EXPECT_EQ(RowText(0, 0, 2), u"ab");
}

struct AlignCase {
  uint8_t alignment;
  const char16_t* text;
  uint64_t column;
  const char16_t* drawn;
};

TEST_F(TextScreenTest, AlignedTextLandsWhereItsAlignmentSays) {
  const AlignCase cases[] = {
      {TEXT_ALIGN_CENTRE, u"abc", 13, u"abc"},
      {TEXT_ALIGN_RIGHT, u"abc", 17, u"abc"},
      {TEXT_ALIGN_LEFT, u"abc", 10, u"abc"},
      {TEXT_ALIGN_CENTRE, u"abcdefghijklmno", 10, u"abcdefghij"},
      {TEXT_ALIGN_RIGHT, u"abcdefghijklmno", 10, u"abcdefghijklmno"},  // too long: not cut
  };
  for (const AlignCase& c : cases) {
    ResetScreenBuffer();
    DrawStringAligned(10, 20, 5, c.alignment, c.text, 0x0F);
    std::u16string drawn(c.drawn);
    EXPECT_EQ(RowText(5, c.column, drawn.size()), drawn) << c.alignment;
    EXPECT_EQ(CharAt(c.column - 1, 5), u' ');
    EXPECT_EQ(CharAt(c.column + drawn.size(), 5), u' ') << c.alignment;
  }
}

TEST_F(TextScreenTest, FillAreaNeverTouchesTheLastRowOrColumn) {
  FillArea(0, 0, TextColumns(), TextRows(), 0x1F);
  EXPECT_EQ(AttributeAt(98, 29), 0x1F);
  EXPECT_EQ(AttributeAt(99, 0), kAttributeReset);
  EXPECT_EQ(AttributeAt(0, 30), kAttributeReset);
}

TEST_F(TextScreenTest, FillAreaBlanksAWideGlyphWhoseRightHalfItCovers) {
  const char16_t wide[] = {kWide, u'\0'};
  DrawString(4, 3, wide, 0x0F);
  MarkRowsDirty(3, 3);
  FlushScreenBuffer();
  FillArea(5, 3, 4, 1, 0x70);
  EXPECT_EQ(CharAt(4, 3), u' ');
}

TEST_F(TextScreenTest, WindowHasItsShadowFillAndFrame) {
  DrawWindow(10, 5, 6, 4, 0x1F, true, true);
  EXPECT_EQ(RowText(5, 10, 6), u"\x250C\x2500\x2500\x2500\x2500\x2510");
  EXPECT_EQ(RowText(8, 10, 6), u"\x2514\x2500\x2500\x2500\x2500\x2518");
  EXPECT_EQ(CharAt(10, 6), u'\x2502');
  EXPECT_EQ(CharAt(15, 7), u'\x2502');
  EXPECT_EQ(AttributeAt(12, 6), 0x1F);
  // The black shadow shows two columns right and one row down.
  EXPECT_EQ(AttributeAt(17, 9), 0x00);
  EXPECT_EQ(AttributeAt(16, 6), 0x00);
  EXPECT_EQ(AttributeAt(18, 9), kAttributeReset);
}

TEST_F(TextScreenTest, PutCellCharWritesWhiteOnBlack) {
  PutCellChar(u'>', 205);
  EXPECT_EQ(CharAt(5, 2), u'>');
  EXPECT_EQ(AttributeAt(5, 2), kAttributeCellChar);
  PutCellChar(u'>', kScreenCells);  // outside the buffer: ignored
}

}  // namespace
