#include "gui/widgets/NoteText.h"

namespace gui::widgets {

void CNoteText::Load(std::u16string_view text) {
  text_.assign(text.substr(0, maximum_));
  backup_ = text_;
  SetCaret(caret_);
  backupCaret_ = caret_;
}

bool CNoteText::MoveLeft() {
  if (caret_ == 0) return false;
  --caret_;
  return true;
}

bool CNoteText::MoveRight() {
  if (caret_ >= Length()) return false;
  ++caret_;
  return true;
}

bool CNoteText::Backspace() {
  if (caret_ == 0) return false;
  text_.erase(caret_ - 1u, 1);
  --caret_;
  return true;
}

NoteInsert CNoteText::Insert(char16_t c) {
  if (Length() >= maximum_) return NoteInsert::kIgnored;
  if (c == 0) return NoteInsert::kNotHandled;
  backup_ = text_;
  backupCaret_ = caret_;
  text_.insert(text_.begin() + caret_, c == u'\r' ? u'\n' : c);
  ++caret_;
  return NoteInsert::kInserted;
}

void CNoteText::UndoInsert() {
  text_ = backup_;
  caret_ = backupCaret_;
}

uint32_t NoteLineCount(uint32_t wrappedLines, std::u16string_view text) {
  return wrappedLines + (!text.empty() && text.back() == u'\n' ? 1 : 0);
}

}  // namespace gui::widgets
