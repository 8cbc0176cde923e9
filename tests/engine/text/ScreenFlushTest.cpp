// The flush: what reaches the console, and how little is written for a small change.
#include "engine/text/TextScreen.h"

#include "tests/engine/text/TextScreenFixture.h"

namespace {

TEST_F(TextScreenTest, FirstFlushWritesEverythingButTheBottomRightCell) {
  DrawString(0, 30, std::u16string(100, u'#').c_str(), 0x1F);
  DrawString(3, 2, u"hello", 0x4E);
  MarkRowsDirty(0, 30);
  FlushScreenBuffer();
  EXPECT_EQ(console.RowText(2).substr(3, 5), u"hello");
  EXPECT_EQ(console.AttributeAt(3, 2), 0x4E);
  EXPECT_EQ(console.CharAt(98, 30), u'#');
  // The '#' drawn in column 99 is held back, because a text console scrolls when its bottom right
  // cell is written.
  EXPECT_EQ(console.CharAt(99, 30), u' ');
  EXPECT_FALSE(console.scrolled());
  // A completed flush clears both bounds, so another one has nothing to do until rows are marked
  // again.
  EXPECT_EQ(DirtyRows().first, kNoDirtyRow);
  EXPECT_EQ(DirtyRows().last, kNoDirtyRow);
}

TEST_F(TextScreenTest, OneChangedCharacterDeepInARunWritesFromThatCharacter) {
  DrawString(0, 4, std::u16string(60, u'-').c_str(), 0x1F);
  MarkRowsDirty(0, 30);
  FlushScreenBuffer();

  console.ResetCounts();
  DrawString(30, 4, u"+", 0x1F);
  // Marking a row only makes it a candidate. The flush compares its cells with what the console
  // already shows, so one of the row's 100 cells is written.
  MarkRowsDirty(4, 4);
  FlushScreenBuffer();
  EXPECT_EQ(console.CharAt(30, 4), u'+');
  EXPECT_EQ(console.written(), 1u);

  console.ResetCounts();
  MarkRowsDirty(0, 30);  // nothing changed: nothing written
  FlushScreenBuffer();
  EXPECT_EQ(console.written(), 0u);
}

TEST_F(TextScreenTest, FlushWithoutDirtyRowsOrConsoleDoesNothing) {
  // Drawing changes the buffer but marks no row, so a caller has to mark the rows itself before
  // flushing.
  DrawString(0, 0, u"x", 0x1F);
  FlushScreenBuffer();
  EXPECT_EQ(console.written(), 0u);
  MarkRowsDirty(40, 50);  // below the screen
  FlushScreenBuffer();
  EXPECT_EQ(console.written(), 0u);
}

TEST_F(TextScreenTest, PlainWritingIsTheFallbackWhenNoLineBufferCanBeHad) {
  DrawString(0, 1, u"plain", 0x2F);
  MarkRowsDirty(1, 1);
  // The screen buffers were allocated in SetUp, so this failure hits the flush's own line buffer.
  firmware.FailPoolAfter(0);
  FlushScreenBuffer();
  EXPECT_EQ(console.RowText(1).substr(0, 5), u"plain");
  EXPECT_EQ(console.AttributeAt(0, 1), 0x2F);
  EXPECT_EQ(DirtyRows().first, 1u);  // the bounds stay for the next flush
}

}  // namespace
