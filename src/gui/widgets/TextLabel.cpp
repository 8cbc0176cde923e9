#include "gui/widgets/TextLabel.h"

#include "gui/elements/Element.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"

namespace gui::widgets {

CTextLabel::CTextLabel(CElement* parent) : CWidget(parent) {
  label_ = new CLabel(Client());
  label_->Release();  // the element keeps it
  label_->fontSize = ScaleY(20);
  label_->verticalAlignment = LABEL_ALIGN_TOP;
  CElement* text = TextElement();
  text->SetAutoHeight(true);
  text->SetWidth(300);
  text->SetForegroundColor(0xFF404040);
}

void CTextLabel::OnClick(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  UpdateVisualState();
  // A label reports its press even without an owner's user data: the callback decides.
  if (Callback() != nullptr) {
    int32_t code = ITEM_EVENT_PRESS;
    int32_t none = 0;
    Callback()(GetUserData(), &code, &none);
  }
}

void CTextLabel::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
}

void CTextLabel::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
}

void CTextLabel::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

void CTextLabel::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateVisualState();
}

void CTextLabel::OnWidthChanged() {
  CWidget::OnWidthChanged();
  CElement* text = TextElement();
  if (text != nullptr && !text->GetAutoWidth()) text->SetWidth(Client()->GetWidth());
}

void CTextLabel::OnHeightChanged() {
  CWidget::OnHeightChanged();
  CElement* text = TextElement();
  if (text != nullptr && !text->GetAutoHeight()) text->SetHeight(Client()->GetHeight());
}

void CTextLabel::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* element = GetElement();
  CElement* text = TextElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_TEXT_OPTION && a->Byte()) {
      label_->horizontalAlignment = a->Byte().value_or(0);
      text->MarkDirty();
    } else if (a->id == ATTR_TEXT_VALIGN && a->Byte()) {
      label_->verticalAlignment = a->Byte().value_or(0);
      text->MarkDirty();
    } else if (a->id == ATTR_MIN_HEIGHT && a->Id()) {
      minimumHeight = a->Id().value_or(0);
    }
  }
  if (fontSize != 0) label_->fontSize = fontSize;
  if (const auto key = FontKeyGuid(FontKey())) label_->fontId = key;
  if (backgroundColors[VISUAL_NORMAL] != 0) {
    text->SetBackgroundColor(backgroundColors[VISUAL_NORMAL]);
  } else {
    backgroundColors[VISUAL_NORMAL] = element->GetBackgroundColor();
  }
  text->SetAutoHeight(element->GetAutoHeight());
  text->SetAutoWidth(element->GetAutoWidth());
  if (!text->GetAutoHeight()) minimumHeight = static_cast<uint16_t>(element->GetHeight());
}

// An empty text clears the label; a value that gives no text at all (a failed allocation, an
// unknown type) leaves the text that is shown, and alive, as it was.
void CTextLabel::SetText(ValueBuffer value) {
  CWidget::SetText(std::move(value));
  if (!Text()) return;
  ValueBuffer next = FormatValue(std::span(Text().data(), Text().size()), ValueType(), 0);
  if (next) ShowText(std::move(next));
  FitToText();
}

void CTextLabel::ShowText(ValueBuffer text) {
  formatted_ = std::move(text);
  textLength_ = static_cast<uint16_t>(formatted_.Text().size());
  CElement* element = GetElement();
  CElement* label = TextElement();
  if (textLength_ != 0 && minimumHeight != 0) {
    if (!label->GetAutoHeight()) label->SetHeight(minimumHeight);
    element->SetHeight(minimumHeight);
  }
  label_->SetText(textLength_ != 0 ? formatted_.TextPointer() : nullptr);
}

void CTextLabel::FitToText() {
  CElement* element = GetElement();
  const CElement* label = TextElement();
  if (label->GetAutoHeight()) {
    if (textLength_ == 0) {
      element->SetHeight(0);
    } else if (minimumHeight < label->GetHeight()) {
      element->SetHeight(label->GetHeight() + 2 * frame.paddingY);
    } else {
      element->SetHeight(minimumHeight);
    }
  }
  if (label->GetAutoWidth())
    element->SetWidth(textLength_ == 0 ? 0 : label->GetWidth() + 2 * frame.paddingX);
}

void CTextLabel::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
    return;
  }
  GetElement()->SetVisible(true);
  UpdateVisualState();
}

void CTextLabel::UpdateVisualState() {
  const VISUAL_STATE look = CurrentVisualState();
  CElement* element = GetElement();
  CElement* text = TextElement();
  const uint32_t colour = textColors[look];
  if (colour != 0 && colour != text->GetForegroundColor()) {
    text->SetForegroundColor(colour);
    text->MarkDirty();
  }
  const uint32_t background = backgroundColors[look];
  if (background != element->GetBackgroundColor() && (background != 0 || look == VISUAL_NORMAL)) {
    element->SetBackgroundColor(background);
    element->MarkDirty();
  }
}

}  // namespace gui::widgets
