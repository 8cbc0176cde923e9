#include "gui/widgets/NoteEditor.h"

#include <cstring>

#include "LumoStrings.h"
#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/runtime/TextMeasure.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/EditorCursor.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"

namespace gui::widgets {
namespace {

NoteLimitHandler gLimitHandler = nullptr;

// Line spacing of a note: the label's factor, with room between the lines for the caret.
constexpr float kNoteLineExtra = 26.0f;
// A click lands on the line that starts at most this far above it, this far right of the text.
constexpr int32_t kClickSlackY = 5;
constexpr int32_t kClickSlackX = 15;
// The note's own attribute: where its text starts, kept as room on both sides.
constexpr uint32_t ATTR_NOTE_TEXT_OFFSET_X = 333;

}  // namespace

void SetNoteLimitHandler(NoteLimitHandler handler) { gLimitHandler = handler; }

CNoteEditor::CNoteEditor(CElement* parent) : CWidget(parent) {
  label_ = new CLabel(Client());
  label_->Release();  // the element keeps it
  label_->fontSize = ScaleY(20);
  label_->horizontalAlignment = LABEL_ALIGN_LEFT;
  label_->verticalAlignment = LABEL_ALIGN_TOP;
  label_->caretVisible = true;
  label_->lineFactor = 1.0f;
  label_->lineExtra = kNoteLineExtra;
  frame.borderColor = 0;
}

void CNoteEditor::OnReleaseOutside(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() == WIDGET_STATE_NORMAL && !EditorCursorPressed()) HideEditorCursor();
}

void CNoteEditor::OnClick(int32_t x, int32_t y, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  PlaceCaret(x, y);
  Show();
  ShowEditorCursor(EDITOR_INPUT_TEXT);
  UpdateVisualState();
}

void CNoteEditor::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
}

void CNoteEditor::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
}

bool CNoteEditor::OnKey(uint64_t code) {
  bool inserted = false;
  switch (code) {
    case KEYCODE_LEFT:
      note_.MoveLeft();
      break;
    case KEYCODE_RIGHT:
      note_.MoveRight();
      break;
    case KEYCODE_UP:
    case KEYCODE_DOWN:
      MoveCaretVertically(code);
      break;
    case KEYCODE_TAB:
      return false;
    case KEYCODE_BACKSPACE:
      note_.Backspace();
      break;
    default:
      if (GetLastKeyScanCode() != 0) break;  // Escape, paging, function keys: swallowed
      switch (note_.Insert(GetLastKeyChar())) {
        case NoteInsert::kNotHandled:
          return false;
        case NoteInsert::kInserted:
          inserted = true;
          break;
        case NoteInsert::kIgnored:
          break;
      }
      break;
  }
  CheckLines(inserted);
  return true;
}

void CNoteEditor::Show() {
  label_->caretIndex = note_.Caret();
  label_->SetText(note_.TextPointer());
}

// Only the key that put a character in can make the note too long; moving about or deleting
// in a given text that already has more lines never puts back an older text.
void CNoteEditor::CheckLines(bool inserted) {
  if (!note_.HasBuffer()) return;
  Show();
  if (!inserted) return;
  if (NoteLineCount(label_->CountLines(), note_.Text()) <= NOTE_EDITOR_MAX_LINES) return;
  note_.UndoInsert();
  Show();
  if (gLimitHandler != nullptr)
    gLimitHandler(*this, strings::STR_NOTE_WARNING_TITLE, strings::STR_NOTE_LINE_LIMIT,
                  CONFIRM_NOTE_LINE_LIMIT);
}

void CNoteEditor::MoveCaretVertically(uint64_t direction) {
  const CTextLayout& layout = label_->Layout();
  const uint32_t last = layout.LastLine();
  const uint16_t caret = note_.Caret();
  uint32_t line = 0;
  while (line < last && layout.LineEnd(line) < caret) ++line;
  const size_t start = layout.LineStart(line);
  const std::u16string_view before =
      caret > start ? note_.Text().substr(start, caret - start) : std::u16string_view{};
  const TextPaint paint = label_->MakePaint();
  const auto x = static_cast<float>(before.empty() ? 0 : MeasureTextWidth(before, paint));
  const bool up = direction == KEYCODE_UP;
  if ((up && line == 0) || (!up && line >= last)) return;
  const uint32_t target = up ? line - 1 : line + 1;
  note_.SetCaret(static_cast<uint16_t>(
      layout.IndexAtX(up ? INDEX_AT_X_MOVE_UP : INDEX_AT_X_MOVE_DOWN, target, x)));
}

void CNoteEditor::PlaceCaret(int32_t x, int32_t y) {
  const CTextLayout& layout = label_->Layout();
  if (layout.Text().empty()) return;
  for (uint32_t line = 0; line <= layout.LastLine(); ++line) {
    if (layout.LineBaseline(line) < static_cast<float>(y - kClickSlackY)) continue;
    note_.SetCaret(layout.NearestIndexAtX(line, static_cast<float>(x - kClickSlackX)));
    return;
  }
  note_.SetCaret(note_.Length());
}

void CNoteEditor::OnFocusIn() {
  CWidget::OnFocusIn();
  label_->caretVisible = true;
  label_->GetElement()->MarkDirty();
  UpdateVisualState();
}

void CNoteEditor::OnFocusOut() {
  CWidget::OnFocusOut();
  if (note_.Length() != 0) WriteValue();
  label_->caretVisible = false;
  label_->GetElement()->MarkDirty();
  UpdateVisualState();
  HideEditorCursor();
}

// Into the value buffer the owner handed over when the text and its terminator fit; otherwise
// a new buffer of the right size takes its place. Nothing is ever written past a buffer.
void CNoteEditor::WriteValue() {
  const std::u16string_view text = note_.Text();
  ValueBuffer& value = Text();
  const size_t bytes = (text.size() + 1) * sizeof(char16_t);
  if (!value || value.size() < bytes) {
    ValueBuffer larger = ValueBuffer::FromText(text);
    if (larger) value = std::move(larger);
    return;
  }
  std::memcpy(value.data(), text.data(), text.size() * sizeof(char16_t));
  std::memset(value.data() + text.size() * sizeof(char16_t), 0, sizeof(char16_t));
}

void CNoteEditor::OnWidthChanged() {
  CWidget::OnWidthChanged();
  CElement* text = label_->GetElement();
  if (!text->GetAutoWidth()) text->SetWidth(Client()->GetWidth());
}

void CNoteEditor::OnHeightChanged() {
  CWidget::OnHeightChanged();
  CElement* text = label_->GetElement();
  if (!text->GetAutoHeight()) text->SetHeight(Client()->GetHeight());
}

void CNoteEditor::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* text = label_->GetElement();
  int32_t inset = 0;
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_TEXT_OPTION) {
      label_->horizontalAlignment = a->Byte().value_or(0);
    } else if (a->id == ATTR_PADDING_X) {
      inset += 2 * a->Int().value_or(0);
    } else if (a->id == ATTR_NOTE_TEXT_OFFSET_X) {
      text->SetX(a->Int().value_or(0));
      inset += 2 * a->Int().value_or(0);
    }
  }
  label_->rightInset = inset;
  if (const auto key = FontKeyGuid(FontKey())) label_->fontId = key;
  if (fontSize != 0) label_->fontSize = fontSize;
  if (textColors[VISUAL_NORMAL] != 0) text->SetForegroundColor(textColors[VISUAL_NORMAL]);
  if (backgroundColors[VISUAL_NORMAL] == 0)
    backgroundColors[VISUAL_NORMAL] = GetElement()->GetBackgroundColor();
  text->MarkDirty();
}

void CNoteEditor::SetValueType(uint32_t type) {
  CWidget::SetValueType(type);
  if (const auto* limits = AsBound<TEXT_LIMITS>(Bound(), DATA_KIND_TEXT)) {
    minimumLength_ = limits->minLength;
    note_.SetMaximum(limits->maxLength);
  }
}

void CNoteEditor::SetText(ValueBuffer value) {
  CWidget::SetText(std::move(value));
  if (Text()) {
    ValueBuffer saved = FormatValue(std::span(Text().data(), Text().size()), ValueType(), 0);
    note_.Load(saved.Text());
    label_->caretIndex = note_.Caret();
    label_->SetText(saved.TextPointer());
    saved_ = std::move(saved);
  }
  FitToText();
}

void CNoteEditor::FitToText() {
  CElement* element = GetElement();
  const CElement* text = label_->GetElement();
  if (text->GetAutoHeight()) element->SetHeight(text->GetHeight() + 2 * frame.paddingY);
  if (text->GetAutoWidth()) element->SetWidth(text->GetWidth() + 2 * frame.paddingX);
}

void CNoteEditor::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
    return;
  }
  UpdateVisualState();
}

void CNoteEditor::UpdateVisualState() {
  VISUAL_STATE look = VISUAL_NORMAL;
  if (GetState() == WIDGET_STATE_DISABLED) {
    look = VISUAL_DISABLED;
  } else if (focused != 0) {
    look = VISUAL_FOCUSED;
  }
  CElement* element = GetElement();
  const uint32_t background = backgroundColors[look];
  if ((background != 0 || look == VISUAL_NORMAL) && background != element->GetBackgroundColor()) {
    element->SetBackgroundColor(background);
    element->MarkDirty();
  }
  CElement* text = label_->GetElement();
  const uint32_t colour = textColors[look];
  if (colour != 0 && colour != text->GetForegroundColor()) {
    text->SetForegroundColor(colour);
    text->MarkDirty();
  }
}

}  // namespace gui::widgets
