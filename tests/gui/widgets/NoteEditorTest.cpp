// The note editor: its caret, its nine lines, and the value it leaves behind on focus-out.
#include "gui/widgets/NoteEditor.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/KeyMap.h"
#include "gui/widgets/ValueText.h"
#include "tests/gui/widgets/ControlsFixture.h"

namespace gui::widgets::test {
namespace {

// The limit handler is a plain function with no context argument, so its results travel through
// these globals. SetUp clears only the counter, so gWarningAction says something only once a
// warning has been counted.
int gWarnings = 0;
uint32_t gWarningAction = 0;

void Warn(CWidget&, uint16_t, uint16_t, uint32_t action) {
  ++gWarnings;
  gWarningAction = action;
}

class NoteEditorTest : public ControlsFixture {
 protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    gWarnings = 0;
    SetNoteLimitHandler(&Warn);
  }
  void TearDown() override {
    SetNoteLimitHandler(nullptr);
    ControlsFixture::TearDown();
  }
  // A filled `value` is moved into the editor and `text` is then ignored; otherwise a new buffer
  // is made from `text`. The limits are bound before the text is set, because a CNoteText whose
  // maximum is still 0 keeps nothing of what it is given.
  CNoteEditor* Note(std::u16string_view text, uint16_t maximum = 200, ValueBuffer value = {}) {
    auto* note = Make<CNoteEditor>(10, 10, 180, 130);
    note->BindData(MakeTextLimits(0, maximum));
    note->SetValueType(VALUE_TYPE_STRING);
    note->SetText(value ? std::move(value) : ValueBuffer::FromText(text));
    return note;
  }
  // OnKey receives only the key code; the character and scan code go through the application's
  // shared key record. Both are overwritten here on each press, so nothing from an earlier key
  // leaks into this one.
  void Key(CNoteEditor* note, uint64_t code, char16_t c = 0, uint16_t scan = 0) {
    CApplication::Instance().keyRecord.UnicodeChar = c;
    CApplication::Instance().keyRecord.ScanCode = scan;
    note->OnKey(code);
  }
  void Type(CNoteEditor* note, std::u16string_view text) {
    for (char16_t c : text) Key(note, c == u'\r' ? KEYCODE_ENTER : KEYCODE_LETTER, c);
  }
  static std::u16string Text(const CNoteEditor* note) {
    return std::u16string(note->Note().Text());
  }
};

TEST_F(NoteEditorTest, TheEnterThatWouldMakeATenthLineIsTakenBack) {
  CNoteEditor* note = Note(u"");
  // Nine digits with eight enters between them make exactly nine lines, so no warning is due yet.
  Type(note, u"1\r2\r3\r4\r5\r6\r7\r8\r9");
  EXPECT_EQ(gWarnings, 0);
  Type(note, u"\r");
  EXPECT_EQ(gWarnings, 1);
  EXPECT_EQ(gWarningAction, CONFIRM_NOTE_LINE_LIMIT);
  // Enter is typed as a carriage return but stored as a line feed.
  EXPECT_EQ(Text(note), u"1\n2\n3\n4\n5\n6\n7\n8\n9");
  EXPECT_EQ(note->Note().Caret(), note->Note().Length());
}

TEST_F(NoteEditorTest, MovingAndDeletingInALongGivenNoteNeverPutsBackAnOldText) {
  CNoteEditor* note = Note(u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl");
  Key(note, KEYCODE_BACKSPACE);  // at the start: nothing, and no older text comes back
  Key(note, KEYCODE_LEFT);
  // Twelve letters and eleven line feeds are 23 characters, so 23 moves from offset 0 reach the
  // end. One step left gives 22, just before "l", and backspace then removes the line feed at 21,
  // joining "k" and "l".
  for (int i = 0; i < 23; ++i) Key(note, KEYCODE_RIGHT);
  Key(note, KEYCODE_LEFT);
  Key(note, KEYCODE_BACKSPACE);
  EXPECT_EQ(gWarnings, 0);
  EXPECT_EQ(Text(note), u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nkl");
  EXPECT_EQ(note->Note().Caret(), 21);
  // Eleven lines remain, still more than nine, so the letter is taken back and the warning is
  // raised.
  Key(note, KEYCODE_LETTER, u'z');  // an insertion still may not add to it
  EXPECT_EQ(gWarnings, 1);
  EXPECT_EQ(Text(note), u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nkl");
}

TEST_F(NoteEditorTest, EscapeIsSwallowedAndTabLeaves) {
  CNoteEditor* note = Note(u"note");
  CApplication::Instance().keyRecord.ScanCode = 0x17;
  // OnKey is called directly here, not through Key, because its result is what counts: true keeps
  // the key, false leaves it to the caller.
  EXPECT_TRUE(note->OnKey(KEYCODE_ESCAPE));
  EXPECT_FALSE(note->OnKey(KEYCODE_TAB));
  EXPECT_EQ(Text(note), u"note");
}

TEST_F(NoteEditorTest, UpAndDownMoveBetweenLinesAndStopAtTheEnds) {
  CNoteEditor* note = Note(u"first\nsecond");
  Pass();  // the caret moves over the lines as they were drawn
  Key(note, KEYCODE_UP);
  EXPECT_EQ(note->Note().Caret(), 0);
  Key(note, KEYCODE_DOWN);
  // "first" and its line feed take offsets 0 to 5.
  EXPECT_EQ(note->Note().Caret(), 6);  // the start of "second"
  Pass();
  Key(note, KEYCODE_DOWN);
  EXPECT_EQ(note->Note().Caret(), 6);
  Key(note, KEYCODE_UP);
  EXPECT_EQ(note->Note().Caret(), 0);
}

TEST_F(NoteEditorTest, FocusOutWritesTheTextWithinTheValueBufferOrReplacesIt) {
  ValueBuffer roomy = ValueBuffer::Allocate(64);
  CNoteEditor* note = Note(u"", 20, std::move(roomy));
  Type(note, u"hi");
  note->OnFocusOut();
  // The size still being the 64 bytes allocated shows that the text was written into the given
  // buffer and not into a new one.
  EXPECT_EQ(note->Text().size(), 64u);
  EXPECT_EQ(note->Text().Text(), u"hi");
  CNoteEditor* small = Note(u"", 20, ValueBuffer::FromText(u"ab"));
  // The caret starts at 0 after a text is set, so two moves put it behind "ab" and the typing
  // appends.
  Key(small, KEYCODE_RIGHT);
  Key(small, KEYCODE_RIGHT);
  Type(small, u" and more");
  small->OnFocusOut();
  EXPECT_EQ(small->Text().Text(), u"ab and more");
  // Sizes are in bytes: eleven characters and a terminator, at two bytes each, need at least 24,
  // more than a buffer made for "ab" has to offer.
  EXPECT_GE(small->Text().size(), (small->Text().Text().size() + 1) * 2);
  // Emptied and left: the old value stays.
  while (small->Note().Length() != 0) Key(small, KEYCODE_BACKSPACE);
  small->OnFocusOut();
  EXPECT_EQ(small->Text().Text(), u"ab and more");
}

TEST_F(NoteEditorTest, Sheet) {
  CNoteEditor* note = Note(u"Fan check\nevery morning");
  AttributeList attributes;
  // The attribute takes a signed 32-bit number, and colours with a high alpha byte lie above its
  // range, hence the casts.
  attributes.Int(ATTR_TEXT_COLOR, static_cast<int32_t>(0xFFFFFFFF))
      .Int(ATTR_BACKGROUND_COLOR, static_cast<int32_t>(0xFF20262E));
  note->ApplyAttributes(attributes.Head());
  note->UpdateVisualState();
  note->OnFocusIn();
  for (int i = 0; i < 4; ++i) Key(note, KEYCODE_RIGHT);  // the caret after "Fan "
  WriteSheet("note-editor");
  EXPECT_TRUE(ScreenHas(10, 10, 180, 80, 0xFFFFFFFF));
}

}  // namespace
}  // namespace gui::widgets::test
