#include "gui/widgets/TextField.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/EditorCursor.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"

namespace gui::widgets {
namespace {

uint64_t gCommitFlags = 0;
EntryRefusedHandler gRefused = nullptr;

}  // namespace

const uint64_t* TextEntryCommitFlagsWord() { return &gCommitFlags; }
void SetEntryRefusedHandler(EntryRefusedHandler handler) { gRefused = handler; }

CTextField::CTextField(CElement* parent) : CWidget(parent) {
  label_ = new CLabel(Client());
  label_->Release();  // the element keeps it
  label_->fontSize = ScaleY(20);
  label_->horizontalAlignment = LABEL_ALIGN_LEFT;
  frame.borderColor = borderColors[VISUAL_NORMAL];
  frame.fillColor = 0x33FFFFFF;
  CElement* element = GetElement();
  element->SetDrawFill(true);
  element->SetDrawBorder(true);
  element->SetDrawGlow(true);
}

bool CTextField::IsNumber() const { return IsIntegerType(ValueType()); }
bool CTextField::IsPassword() const { return ValueType() == VALUE_TYPE_PASSWORD; }
bool CTextField::IsString() const { return ValueType() == VALUE_TYPE_STRING; }

void CTextField::SendEnter() { OnKey(KEYCODE_ENTER); }

void CTextField::OnReleaseOutside(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  if (!EditorCursorPressed()) HideEditorCursor();
  if (commitOnLeave != 0 && modified_ != 0) SendEnter();
  modified_ = 0;
  UpdateVisualState();
}

void CTextField::OnClick(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  uint8_t mode = EDITOR_INPUT_NONE;
  if (IsString() || IsPassword()) {
    mode = EDITOR_INPUT_TEXT;
  } else if (IsNumber()) {
    if (range_.format == NUMBER_FORMAT_HEX) mode = EDITOR_INPUT_HEX;
    if (range_.format == NUMBER_FORMAT_SIGNED || range_.format == NUMBER_FORMAT_UNSIGNED)
      mode = EDITOR_INPUT_DECIMAL;
  }
  ShowEditorCursor(mode);
  UpdateVisualState();
}

void CTextField::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
}

void CTextField::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
}

void CTextField::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

// An emptied field shows its saved text again; a password shows only its mask.
void CTextField::OnFocusOut() {
  CWidget::OnFocusOut();
  if (entry_.Length() == 0 && entry_.HasSaved()) {
    entry_.RestoreSaved();
    ShowEdit();
  }
  if (commitOnLeave != 0 && modified_ != 0) {
    SendEnter();
    modified_ = 0;
  }
  UpdateVisualState();
  HideEditorCursor();
}

void CTextField::OnWidthChanged() {
  CWidget::OnWidthChanged();
  CElement* text = label_->GetElement();
  if (!text->GetAutoWidth()) text->SetWidth(Client()->GetWidth());
}

void CTextField::OnHeightChanged() {
  CWidget::OnHeightChanged();
  CElement* text = label_->GetElement();
  if (!text->GetAutoHeight()) text->SetHeight(Client()->GetHeight());
}

void CTextField::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* text = label_->GetElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_TEXT_OPTION) {
      label_->horizontalAlignment = a->Byte().value_or(0);
      text->MarkDirty();
    } else if (a->id == ATTR_TEXT_FIELD_OFFSET_X) {
      text->SetX(a->Int().value_or(0));
    } else if (a->id == ATTR_COMMIT_ON_LEAVE) {
      commitOnLeave = 1;
    }
  }
  if (const auto key = FontKeyGuid(FontKey())) label_->fontId = key;
  if (fontSize != 0) {
    label_->fontSize = fontSize;
    text->MarkDirty();
  }
  if (textColors[VISUAL_NORMAL] != 0) text->SetForegroundColor(textColors[VISUAL_NORMAL]);
  if (backgroundColors[VISUAL_NORMAL] == 0)
    backgroundColors[VISUAL_NORMAL] = GetElement()->GetBackgroundColor();
}

// The lengths come from the bound data, which is therefore given first. A number may hold as
// many characters as the longer of its limits' texts; its shortest entry is any single digit.
void CTextField::SetValueType(uint32_t type) {
  CWidget::SetValueType(type);
  if (Bound() == nullptr) return;
  if (type == VALUE_TYPE_STRING || type == VALUE_TYPE_PASSWORD) {
    if (const auto* limits = AsBound<TEXT_LIMITS>(Bound(), DATA_KIND_TEXT))
      entry_.SetLimits(limits->minLength, limits->maxLength);
    return;
  }
  if (IsIntegerType(type)) {
    WIDE_RANGE wide;
    if (!ReadWideRange(Bound(), &wide)) return;
    const uint8_t format = wide.displayFormat;
    if (format != NUMBER_FORMAT_SIGNED && format != NUMBER_FORMAT_UNSIGNED &&
        format != NUMBER_FORMAT_HEX)
      return;
    range_ = {wide.isSigned, wide.minimum, wide.maximum, wide.step, format};
    entry_.SetLimits(0, range_.MaximumTextLength());
    return;
  }
  entry_.SetLimits(0, 0);
}

void CTextField::SetText(ValueBuffer value) {
  CWidget::SetText(std::move(value));
  entry_.Unload();
  entry_.SetMaskCharacter(maskCharacter);
  if (Text()) {
    const uint8_t format = IsNumber() ? range_.format : 0;
    const ValueBuffer saved =
        FormatValue(std::span(Text().data(), Text().size()), ValueType(), format);
    entry_.Load(saved.Text());
    ShowSaved();
  }
  FitToText();
}

void CTextField::ShowSaved() {
  label_->SetText(IsPassword() ? entry_.MaskText() : entry_.SavedText());
}

void CTextField::ShowEdit() {
  label_->SetText(IsPassword() ? entry_.MaskText() : entry_.EditText());
}

void CTextField::FitToText() {
  CElement* element = GetElement();
  const CElement* text = label_->GetElement();
  if (text->GetAutoHeight()) element->SetHeight(text->GetHeight() + 2 * frame.paddingY);
  if (text->GetAutoWidth()) element->SetWidth(text->GetWidth() + 2 * frame.paddingX);
}

bool CTextField::OnKey(uint64_t code) {
  bool handled = false;
  switch (code) {
    case KEYCODE_LEFT:
    case KEYCODE_RIGHT:
    case KEYCODE_UP:
    case KEYCODE_DOWN:
    case KEYCODE_TAB:
      return CWidget::OnKey(code);
    case KEYCODE_ENTER:
      handled = Commit();
      break;
    case KEYCODE_PLUS:
    case KEYCODE_MINUS:
      if (IsNumber()) {
        Step(code == KEYCODE_PLUS);
        return false;
      }
      if (IsPassword()) {
        if (GetLastKeyScanCode() != 0 || entry_.Full()) return false;
        handled = TypeCharacter(code);
        break;
      }
      if (commitOnLeave != 0) {
        const uint8_t bit = code == KEYCODE_PLUS ? TEXT_ENTRY_COMMIT_PLUS : TEXT_ENTRY_COMMIT_MINUS;
        gCommitFlags |= bit;
        SendEnter();
        gCommitFlags &= ~uint64_t{bit};
      } else {
        OnKey(KEYCODE_LETTER);
      }
      return false;
    case KEYCODE_BACKSPACE:
      handled = RemoveLast();
      break;
    case KEYCODE_SPACE:
      if (!IsString() || !entry_.HasBuffer() || entry_.Full()) return false;
      entry_.Append(u' ');
      modified_ = 1;
      handled = true;
      break;
    default:
      if (GetLastKeyScanCode() != 0) return CWidget::OnKey(code);
      handled = TypeCharacter(code);
      break;
  }
  if (handled) ShowEdit();
  return handled;
}

bool CTextField::RemoveLast() {
  if (entry_.Length() == 0) return false;
  if (modified_ == 0) Report(ITEM_EVENT_EDIT);
  entry_.RemoveLast();
  modified_ = 1;
  if (IsPassword()) {
    int32_t character = GetLastKeyChar();
    Report(KEYCODE_BACKSPACE, &character);
  }
  return true;
}

bool CTextField::TypeCharacter(uint64_t code) {
  if (!entry_.HasBuffer()) return false;
  const bool password = IsPassword();
  // The '+' and '-' of a password type themselves without starting an edit.
  const bool plainPasswordKey = password && (code == KEYCODE_PLUS || code == KEYCODE_MINUS);
  const bool replaces = commitOnLeave != 0 && modified_ == 0 && !plainPasswordKey;
  if (entry_.Full() && !replaces) return CWidget::OnKey(code);
  char16_t c = GetLastKeyChar();
  if (c == 0) return false;
  if (!plainPasswordKey) {
    Report(ITEM_EVENT_EDIT);
    if (replaces) entry_.Clear();
    modified_ = 1;
  }
  if (password) {
    int32_t character = c;
    Report(static_cast<int32_t>(code), &character);
    c = static_cast<char16_t>(character);
    if (c == 0 || c == PASSWORD_CHARACTER_REFUSED) return false;
    entry_.Append(c);
    return true;
  }
  if (IsNumber()) {
    const bool hex = range_.format == NUMBER_FORMAT_HEX;
    if (hex && c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - u'a' + u'A');
    const bool digit = c >= u'0' && c <= u'9';
    if (digit || (hex && c >= u'A' && c <= u'F')) entry_.Append(c);
    return true;  // anything else is dropped, and the key is still the field's
  }
  entry_.Append(c);
  return true;
}

std::optional<uint64_t> CTextField::ParseEdit(std::u16string_view text) const {
  ValueBuffer parsed;
  const uint32_t type = range_.isSigned ? VALUE_TYPE_INT64 : VALUE_TYPE_UINT64;
  if (ParseValue(text, type, range_.format, &parsed) != PARSE_VALUE) return std::nullopt;
  return ReadTypedInteger(std::span(parsed.data(), parsed.size()), VALUE_TYPE_UINT64);
}

// A stepped or aligned number replaces the saved text and the edit when its text fits.
bool CTextField::ReplaceWithNumber(uint64_t value) {
  const uint32_t type = range_.isSigned ? VALUE_TYPE_INT64 : VALUE_TYPE_UINT64;
  const ValueBuffer text = FormatNumber(ValueBytes(value), type, range_.format);
  if (!text || !entry_.Replace(text.Text())) return false;
  ShowEdit();
  return true;
}

void CTextField::Step(bool up) {
  if (!entry_.HasSaved()) return;
  Report(ITEM_EVENT_EDIT);
  const auto value = ParseEdit(entry_.Saved());
  if (!value) return;
  const auto next = up ? range_.StepUp(*value) : range_.StepDown(*value);
  if (next) ReplaceWithNumber(*next);
  if (commitOnLeave != 0) SendEnter();
}

bool CTextField::Commit() {
  if (!entry_.HasBuffer()) return false;
  bool handled = true;
  if (IsPassword()) {
    handled = false;
    for (CElement* up = GetElement()->GetParent(); up != nullptr && !handled; up = up->GetParent())
      handled = up->OnKey(KEYCODE_DOWN);
    if (reportPasswordEnter != 0)
      Report(ITEM_EVENT_ACTIVATE,
             reinterpret_cast<int32_t*>(const_cast<char16_t*>(entry_.EditText())));
  } else if (IsNumber()) {
    CommitNumber();
  } else {
    const uint16_t length = entry_.Length();
    if (length >= entry_.MinimumLength() && length <= entry_.MaximumLength()) {
      Report(ITEM_EVENT_ACTIVATE,
             reinterpret_cast<int32_t*>(const_cast<char16_t*>(entry_.EditText())));
    } else {
      entry_.RestoreSaved();
    }
  }
  HideEditorCursor();
  modified_ = 0;
  return handled;
}

// Out of range, or no number at all: refused, and the saved text comes back. In range: lowered
// onto the step, then reported as the whole 64-bit value for the owner to store.
bool CTextField::CommitNumber() {
  const auto value = ParseEdit(entry_.Edit());
  if (!value || !range_.Contains(*value)) {
    if (gRefused != nullptr) gRefused(*this, STRING_ENTRY_ERROR_TITLE, STRING_INVALID_INPUT_RANGE);
    entry_.RestoreSaved();
    return false;
  }
  const uint64_t aligned = range_.AlignToStep(*value);
  if (aligned != *value) ReplaceWithNumber(aligned);
  const auto committed = ParseEdit(entry_.Edit());
  const CElement* element = GetElement();
  if (committed && Callback() != nullptr && element->GetFocusable()) {
    uint64_t reported = *committed;
    Report(ITEM_EVENT_ACTIVATE, reinterpret_cast<int32_t*>(&reported));
    entry_.KeepEdit();
  }
  return true;
}

void CTextField::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
    return;
  }
  UpdateVisualState();
}

void CTextField::UpdateVisualState() {
  CElement* element = GetElement();
  CElement* text = label_->GetElement();
  VISUAL_STATE look = VISUAL_NORMAL;
  if (GetState() == WIDGET_STATE_DISABLED) {
    look = VISUAL_DISABLED;
  } else if (hovered != 0) {
    look = VISUAL_HOVERED;
  } else if (focused != 0) {
    look = VISUAL_FOCUSED;
  }
  const uint32_t background = backgroundColors[look];
  if ((background != 0 || look == VISUAL_NORMAL) && background != element->GetBackgroundColor()) {
    element->SetBackgroundColor(background);
    element->MarkDirty();
  }
  const uint32_t colour = textColors[look];
  if (colour != 0 && colour != text->GetForegroundColor()) {
    text->SetForegroundColor(colour);
    text->MarkDirty();
  }
  CWidget::UpdateVisualState();
}

}  // namespace gui::widgets
