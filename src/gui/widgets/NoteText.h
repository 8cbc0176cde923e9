// The text of a note editor with its caret: characters go in at the caret, Backspace takes the
// one before it, and the text never holds more than the maximum length. The text just before
// the latest insertion is kept, so that an insertion that makes the note too long can be
// taken back whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gui::widgets {

// Lines a note may have.
inline constexpr uint32_t NOTE_EDITOR_MAX_LINES = 9;

enum class NoteInsert : uint8_t {
  kInserted,    // the character is in the text
  kIgnored,     // the text is full or has no room at all; the key is still taken
  kNotHandled,  // no character came with the key
};

class CNoteText {
 public:
  // A maximum of 0 leaves the note without text to edit.
  void SetMaximum(uint16_t maximum) { maximum_ = maximum; }
  uint16_t Maximum() const { return maximum_; }
  bool HasBuffer() const { return maximum_ != 0; }

  // The text, cut to the maximum length; the caret stays where it was when it still fits.
  void Load(std::u16string_view text);

  uint16_t Length() const { return static_cast<uint16_t>(text_.size()); }
  uint16_t Caret() const { return caret_; }
  void SetCaret(uint16_t caret) { caret_ = caret < Length() ? caret : Length(); }
  bool MoveLeft();
  bool MoveRight();
  // Removes the character before the caret; false at the start.
  bool Backspace();
  // A carriage return goes in as a line feed, so Enter starts a new line.
  NoteInsert Insert(char16_t c);
  // Puts back the text and caret from before the latest insertion.
  void UndoInsert();

  std::u16string_view Text() const { return text_; }
  const char16_t* TextPointer() const { return text_.c_str(); }

 private:
  uint16_t maximum_ = 0;
  uint16_t caret_ = 0;
  std::u16string text_;
  std::u16string backup_;
  uint16_t backupCaret_ = 0;
};

// Lines a note takes: its wrapped lines, and one more when it ends in a line feed (the caret
// then sits on a line of its own).
uint32_t NoteLineCount(uint32_t wrappedLines, std::u16string_view text);

}  // namespace gui::widgets
