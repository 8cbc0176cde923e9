/*
 * Exercises the note's text and caret on their own, with no widget, screen or key handling
 * involved. SetMaximum has to come before Load, which cuts the text to that maximum and allocates
 * nothing while it is 0. The results of Insert then tell a stored character from one refused for
 * lack of room and from a null character that is no input at all.
 */
#include "gui/widgets/NoteText.h"

#include <gtest/gtest.h>

#include <string>

namespace gui::widgets {
namespace {

TEST(NoteText, CharactersGoInAtTheCaretAndEnterStartsALine) {
  CNoteText note;
  note.SetMaximum(8);
  note.Load(u"ac");
  note.SetCaret(1);
  EXPECT_EQ(note.Insert(u'b'), NoteInsert::kInserted);
  EXPECT_EQ(note.Insert(u'\r'), NoteInsert::kInserted);
  EXPECT_EQ(std::u16string(note.Text()), u"ab\nc");
  // The caret goes from 1 to 2 with "b" and to 3 with the line feed, which counts as one
  // character.
  EXPECT_EQ(note.Caret(), 3);
  EXPECT_EQ(note.Insert(0), NoteInsert::kNotHandled);
  EXPECT_TRUE(note.Backspace());
  EXPECT_TRUE(note.Backspace());
  EXPECT_EQ(std::u16string(note.Text()), u"ac");
  EXPECT_EQ(note.Caret(), 1);
  note.SetCaret(0);
  EXPECT_FALSE(note.Backspace());
  EXPECT_FALSE(note.MoveLeft());
  // A position past the end is lowered to the length, here 2.
  note.SetCaret(40);
  EXPECT_EQ(note.Caret(), 2);
  EXPECT_FALSE(note.MoveRight());
}

TEST(NoteText, AFullNoteIgnoresCharactersAndAGivenTextIsCutToTheMaximum) {
  CNoteText note;
  note.SetMaximum(4);
  note.Load(u"abcdef");
  EXPECT_EQ(std::u16string(note.Text()), u"abcd");
  EXPECT_EQ(note.Insert(u'x'), NoteInsert::kIgnored);
  CNoteText none;
  none.Load(u"text");
  EXPECT_FALSE(none.HasBuffer());
  EXPECT_EQ(none.Insert(u'x'), NoteInsert::kIgnored);
  EXPECT_EQ(none.Length(), 0);
}

TEST(NoteText, UndoTakesBackOnlyTheLatestInsertion) {
  CNoteText note;
  note.SetMaximum(20);
  note.Load(u"one");
  note.SetCaret(3);
  ASSERT_EQ(note.Insert(u'!'), NoteInsert::kInserted);
  note.UndoInsert();
  EXPECT_EQ(std::u16string(note.Text()), u"one");
  EXPECT_EQ(note.Caret(), 3);
  // Moving and deleting since then are not what is undone: the backup is of the insertion.
  ASSERT_EQ(note.Insert(u'?'), NoteInsert::kInserted);
  // The caret goes from 4 back to 3, behind the "e". Undo must still remove the "?" and leave
  // "one" whole, so it cannot work by deleting whatever stands before the caret.
  EXPECT_TRUE(note.MoveLeft());
  note.UndoInsert();
  EXPECT_EQ(std::u16string(note.Text()), u"one");
  EXPECT_EQ(note.Caret(), 3);
}

TEST(NoteText, ATrailingLineFeedCountsAsALine) {
  EXPECT_EQ(NoteLineCount(9, u"1\n2\n3\n4\n5\n6\n7\n8\n9\n"), 10u);
  EXPECT_EQ(NoteLineCount(9, u"1\n2\n3\n4\n5\n6\n7\n8\n9"), 9u);
  // An empty text has no lines, not one empty line.
  EXPECT_EQ(NoteLineCount(0, u""), 0u);
}

}  // namespace
}  // namespace gui::widgets
