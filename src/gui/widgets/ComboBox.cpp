#include "gui/widgets/ComboBox.h"

#include <algorithm>

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/Messages.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/KeyInputReady.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/OptionMarkup.h"
#include "gui/widgets/ValueText.h"

namespace gui::widgets {
namespace {

constexpr VISUAL_STATE kSavedLooks[4] = {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_DISABLED,
                                         VISUAL_HOVERED};

CComboBox* BoxOf(uint64_t userData) { return reinterpret_cast<CComboBox*>(userData); }

// The list's gap below the box, and above it when it opens upwards.
int32_t GapBelow() { return static_cast<int32_t>(2.0f * VerticalScale()); }
int32_t GapAbove() { return static_cast<int32_t>(6.0f * VerticalScale()); }

uint16_t FirstU16(const ValueBuffer& value) {
  if (!value || value.size() < sizeof(uint16_t)) return 0;
  return static_cast<uint16_t>(value.data()[0] | value.data()[1] << 8);
}

// The nth ancestor of the element that has a controller (1 the nearest), or none.
CElement* AncestorWithController(CElement* from, int32_t nth) {
  for (CElement* e = from; e != nullptr; e = e->GetParent()) {
    if (e->GetController() != nullptr && --nth == 0) return e;
  }
  return nullptr;
}

}  // namespace

CComboBox::CComboBox(CElement* parent) : CWidget(parent) {
  Client()->SetClipChildren(false);
  frame.borderColor = 0xFFFFFFFF;
  CElement* element = GetElement();
  element->SetDrawFill(true);
  element->SetDrawBorder(true);
  element->SetDrawGlow(true);
  value_ = new CLabel(Client());
  value_->Release();  // the element keeps it
  value_->fontSize = ScaleY(20);
  value_->verticalAlignment = LABEL_ALIGN_CENTRE;
  value_->multiLine = false;
  value_->wordWrap = false;
  value_->ellipsis = true;
  CElement* text = value_->GetElement();
  text->SetAutoHeight(true);
  text->SetWidth(300);
  text->SetForegroundColor(0xFF404040);
  button_ = new CButton(Client());
  button_->SetUserData(reinterpret_cast<uint64_t>(this));
  button_->SetCallback(&CComboBox::OnButton);
  button_->Release();  // the element tree keeps it
  list_ = new CListBox(element);
  list_->SetUserData(reinterpret_cast<uint64_t>(this));
  list_->SetCallback(&CComboBox::OnList);
  list_->Release();
  CElement* list = list_->GetElement();
  list->SendToBack();
  list->SetVisible(false);
  list->SetFocusable(false);
  list->SetReceivesPointer(false);
  list->SetHeight(0);
}

void CComboBox::OnButton(uint64_t userData, int32_t* code, int32_t*) {
  if (*code != ITEM_EVENT_ACTIVATE) return;
  CComboBox* box = BoxOf(userData);
  if (box->IsOpen()) {
    box->ClosePopup();
    return;
  }
  CApplication::Instance().SetFocus(box->GetElement());
  box->OpenPopup();
}

void CComboBox::OnList(uint64_t userData, int32_t* code, int32_t* arguments) {
  CComboBox* box = BoxOf(userData);
  if (*code == ITEM_EVENT_ACTIVATE) {
    box->ClosePopup();
    box->Report(ITEM_EVENT_ACTIVATE, arguments);
  } else if (*code == ITEM_EVENT_CANCEL && box->IsOpen()) {
    box->ClosePopup();
  }
}

bool CComboBox::OnKey(uint64_t code) {
  if (popupOpen_ != 0) {
    if (code == KEYCODE_LEFT || code == KEYCODE_RIGHT) {
      ClosePopup();
      return true;
    }
    return list_->OnKey(code);
  }
  if (code == KEYCODE_ENTER) {
    OpenPopup();
    return true;
  }
  if (code == KEYCODE_PLUS || code == KEYCODE_MINUS) return list_->OnKey(code);
  return CWidget::OnKey(code);
}

void CComboBox::OnClick(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  UpdateVisualState();
  if (popupOpen_ != 0) {
    ClosePopup();
  } else {
    OpenPopup();
  }
}

// A press on a row or on the button is the list's and the button's own; anywhere else closes.
void CComboBox::OnReleaseOutside(int32_t, int32_t, uint32_t, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hit == nullptr || hit == button_->GetElement()) return;
  if (popupOpen_ != 0 && hit->GetParent() != list_->Content()) ClosePopup();
}

void CComboBox::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
}

void CComboBox::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
}

void CComboBox::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

void CComboBox::OnFocusOut() {
  CWidget::OnFocusOut();
  if (popupOpen_ != 0) ClosePopup();
  UpdateVisualState();
}

void CComboBox::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (value_ == nullptr) return;
  CElement* text = value_->GetElement();
  if (!text->GetAutoWidth()) text->SetWidth(Client()->GetWidth());
}

void CComboBox::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (value_ == nullptr) return;
  CElement* text = value_->GetElement();
  if (!text->GetAutoHeight()) text->SetHeight(Client()->GetHeight());
}

void CComboBox::SetValueType(uint32_t type) {
  CWidget::SetValueType(type);
  list_->SetValueType(type);
}

void CComboBox::SetDataKind(uint32_t kind) {
  CWidget::SetDataKind(kind);
  list_->SetDataKind(kind);
}

// The list owns the record; the box never holds it, so it is freed once.
void CComboBox::BindData(BOUND_DATA* record) { list_->BindData(record); }

void CComboBox::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  // The image names are the drop button's pictures: the base would also stretch them over the
  // whole box, under its text.
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id != ATTR_IMAGE_NAME && a->id != ATTR_FOCUS_IMAGE_NAME &&
        a->id != ATTR_HOVER_IMAGE_NAME)
      continue;
    GetElement()->SetImageVisible(false);
    break;
  }
  CElement* text = value_->GetElement();
  CElement* button = button_->GetElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    const uint32_t colour = a->Colour().value_or(0);
    switch (a->id) {
      case ATTR_FONT_GUID:
        list_->SetFontName(a->length, a->value);
        break;
      case ATTR_FONT_SIZE:
        list_->fontSize = a->Int().value_or(0);
        break;
      case ATTR_TEXT_OPTION:
        value_->verticalAlignment = a->Byte().value_or(0);
        break;
      case ATTR_IMAGE_NAME:
        button_->imageFileKeys[VISUAL_NORMAL] = a->Guid();
        break;
      case ATTR_DISABLED_TEXT_COLOR:
        list_->textColors[VISUAL_DISABLED] = colour;
        break;
      case ATTR_FOCUS_IMAGE_NAME:
        button_->SetFocusImage(a->length, a->value, 0);
        break;
      case ATTR_HOVER_IMAGE_NAME:
        button_->SetHoverImage(a->length, a->value, 0);
        break;
      case ATTR_COMBO_TEXT_OFFSET_X:
        text->SetX(a->Int().value_or(0));
        break;
      case ATTR_COMBO_TEXT_RIGHT_INSET:
        value_->rightInset = a->Int().value_or(0);
        break;
      case ATTR_FOCUSABLE:
        if (a->Flag().value_or(false)) {
          button_->SetFocusable(true);
          list_->SetFocusable(true);
        }
        break;
      case ATTR_POPUP_FLIP:
        flipUp = a->Byte().value_or(0);
        break;
      case ATTR_BUTTON_HEIGHT:
        button->SetHeight(a->Int().value_or(0));
        break;
      case ATTR_BUTTON_WIDTH:
        button->SetWidth(a->Int().value_or(0));
        break;
      default:
        if (a->id >= ATTR_LIST_COLOR && a->id < ATTR_LIST_COLOR + 6) {
          constexpr VISUAL_STATE kLooks[3] = {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVERED};
          const uint32_t k = a->id - ATTR_LIST_COLOR;
          auto& colours = k % 2 == 0 ? list_->textColors : list_->backgroundColors;
          colours[kLooks[k / 2]] = colour;
        } else if (a->id >= ATTR_ROW_COLOR &&
                   a->id < ATTR_ROW_COLOR + static_cast<uint32_t>(ROW_COLOURS)) {
          list_->rowColors[a->id - ATTR_ROW_COLOR] = colour;
        }
        break;
    }
  }
  if (const auto key = FontKeyGuid(FontKey())) value_->fontId = key;
  if (fontSize != 0) value_->fontSize = fontSize;
  if (backgroundColors[VISUAL_NORMAL] != 0)
    text->SetBackgroundColor(backgroundColors[VISUAL_NORMAL]);
  LayOut();
  for (size_t i = 0; i < savedTextColors_.size(); ++i)
    savedTextColors_[i] = textColors[kSavedLooks[i]];
}

void CComboBox::LayOut() {
  CElement* element = GetElement();
  CElement* text = value_->GetElement();
  CElement* button = button_->GetElement();
  const int32_t w = element->GetWidth();
  const int32_t h = element->GetHeight();
  const int32_t mx = element->GetAlignMarginX();
  const int32_t my = element->GetAlignMarginY();
  text->SetWidth(w - 6 * mx - button->GetWidth());
  button->SetX(w - 3 * mx - button->GetWidth());
  button->SetY((h - button->GetHeight()) / 2 - my);
  CElement* list = list_->GetElement();
  list->SetX(0);
  list->SetY(h + GapBelow());
  list->SetWidth(w);
  const OPTION_LIST* options = list_->Options();
  const int32_t rows =
      options == nullptr ? 0 : std::min<int32_t>(options->count, LIST_BOX_VISIBLE_ROWS);
  list->SetHeight(rows * text->GetHeight());
  // Options bound before the width was known get their rows, and the list its height, now.
  list_->Refit();
}

// The shown text stays alive until another takes its place: the text object keeps a pointer.
void CComboBox::Display(ValueBuffer text) {
  if (!text || text.Text().empty()) return;
  value_->SetText(text.TextPointer());
  display_ = std::move(text);
}

void CComboBox::ShowStatus(std::u16string_view text, uint32_t colour) {
  statusMode_ = 1;
  Display(ValueBuffer::FromText(text.empty() ? std::u16string_view(u"") : text));
  for (VISUAL_STATE look : {VISUAL_NORMAL, VISUAL_HOVERED, VISUAL_FOCUSED})
    textColors[look] = colour;
  CElement* element = GetElement();
  element->SetDrawGlow(false);
  element->SetDrawBorder(false);
  element->MarkDirty();
  button_->GetElement()->SetVisible(false);
}

void CComboBox::EndStatus() {
  statusMode_ = 0;
  for (size_t i = 0; i < savedTextColors_.size(); ++i)
    textColors[kSavedLooks[i]] = savedTextColors_[i];
  CElement* element = GetElement();
  element->SetDrawGlow(true);
  element->SetDrawBorder(true);
  element->MarkDirty();
  button_->GetElement()->SetVisible(true);
}

void CComboBox::SetText(ValueBuffer value) {
  list_->SetText(std::move(value));
  const OPTION_LIST* options = list_->Options();
  const uint16_t index = ValueType() == VALUE_TYPE_OPTION ? FirstU16(list_->Text()) : 0;
  if (options == nullptr || options->items == nullptr || index >= options->count ||
      options->items[index].text == nullptr)
    return;
  const OPTION_ITEM& option = options->items[index];
  const char16_t* source = options->title != nullptr ? options->title : option.text;
  const std::u16string_view sourceText = OptionText(source);
  ValueBuffer formatted = FormatValue(
      std::span(reinterpret_cast<const uint8_t*>(sourceText.data()), (sourceText.size() + 1) * 2),
      ValueType(), 0);
  if (ValueType() == VALUE_TYPE_OPTION && options->count == 3) {
    const std::u16string_view third = OptionText(options->items[2].text);
    const StatusMarker marker =
        !third.empty() && third[0] == u'[' ? ParseStatusMarker(third) : StatusMarker{};
    if (marker.shown) {
      ShowStatus(marker.text, marker.color);
      UpdateVisualState();
      return;
    }
    if (statusMode_ != 0) EndStatus();
  }
  if (const auto markup = ParseColorMarkup(OptionText(option.text))) {
    if (markup->shown.empty()) return;  // the value text keeps what it shows
    formatted = ValueBuffer::FromText(markup->shown);
    for (VISUAL_STATE look :
         {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVERED, VISUAL_HOVERED_FOCUSED})
      textColors[look] = markup->textColor;
    for (VISUAL_STATE look : {VISUAL_NORMAL, VISUAL_FOCUSED, VISUAL_HOVERED_FOCUSED})
      fillColors[look] = markup->backgroundColor;
  }
  Display(std::move(formatted));
  UpdateVisualState();
}

void CComboBox::OpenPopup() {
  CElement* element = GetElement();
  CElement* list = list_->GetElement();
  list->SetX(0);
  list->SetY(element->GetHeight() + GapBelow());
  list->SetVisible(true);
  list->BringToFront();
  if (list_->RowCount() > 0) {
    if (CListBoxRow* old = list_->Row(list_->HighlightedIndex())) old->OnFocusOut();
    if (CListBoxRow* row = list_->Row(list_->SelectedIndex())) {
      row->OnFocusIn();
      list_->Highlight(list_->SelectedIndex(), false);
    }
  }
  list->SetFocusable(true);
  list->SetReceivesPointer(true);
  if (CElement* above = AncestorWithController(element->GetParent(), 1)) above->BringToFront();
  element->BringToFront();
  // The list is the box's own child: opened upwards it lies just above the box.
  if (CElement* panel = AncestorWithController(element->GetParent(), 2);
      panel != nullptr && flipUp) {
    const int32_t bottom =
        element->GetAbsoluteY() + element->GetHeight() + GapBelow() + list->GetHeight();
    if (bottom > panel->GetAbsoluteY() + panel->GetHeight())
      list->SetY(-list->GetHeight() - GapAbove());
  }
  popupOpen_ = 1;
  gKeyInputReady = 0;
}

void CComboBox::ClosePopup() {
  popupOpen_ = 0;
  CElement* list = list_->GetElement();
  list->SetVisible(false);
  list->SendToBack();
  list->SetFocusable(false);
  list->SetReceivesPointer(false);
  CElement* parent = GetElement()->GetParent();
  if (parent != nullptr && parent->GetLayout() != nullptr) {
    parent->GetLayout()->LinkFocusChain(parent);
    parent->Relayout();
  }
  if (CElement* above = AncestorWithController(parent, 1)) {
    above->SendMessage(MSG_RELINK_FOCUS_CHAIN, 0, 0);
    above->SendMessage(NOTIFY_POPUP_CLOSED, 0, 0);
  }
  gKeyInputReady = 1;
}

void CComboBox::SetState(int32_t state) {
  CWidget::SetState(state);
  CElement* element = GetElement();
  CElement* list = list_->GetElement();
  const bool hidden = state == WIDGET_STATE_HIDDEN;
  for (CElement* e : {element, value_->GetElement(), button_->GetElement()}) e->SetVisible(!hidden);
  if (hidden) {
    list->SetVisible(false);
    list->SendToBack();
    list->SetFocusable(false);
  } else {
    list->BringToFront();
    list->SetFocusable(true);
  }
  UpdateVisualState();
  if (statusMode_ == 0) {
    button_->SetState(state);
    element->SetDrawGlow(true);
    element->SetDrawBorder(true);
  } else {
    element->SetDrawGlow(false);
    element->SetDrawBorder(false);
    button_->SetState(WIDGET_STATE_HIDDEN);
  }
  element->MarkDirty();
}

void CComboBox::UpdateVisualState() {
  VISUAL_STATE frameLook = VISUAL_NORMAL;
  uint32_t colour = textColors[VISUAL_NORMAL];
  if (GetState() == WIDGET_STATE_DISABLED && textColors[VISUAL_DISABLED] != 0) {
    frameLook = VISUAL_DISABLED;
    colour = textColors[VISUAL_DISABLED];
  } else if (hovered != 0 && textColors[VISUAL_HOVERED] != 0) {
    const bool both = focused != 0;
    frameLook = both ? VISUAL_HOVERED_FOCUSED : VISUAL_HOVERED;
    colour = both && textColors[VISUAL_HOVERED_FOCUSED] != 0 ? textColors[VISUAL_HOVERED_FOCUSED]
                                                             : textColors[VISUAL_HOVERED];
  } else if (focused != 0 && textColors[VISUAL_FOCUSED] != 0) {
    frameLook = VISUAL_FOCUSED;
    colour = textColors[VISUAL_FOCUSED];
  }
  CElement* text = value_->GetElement();
  if (colour != 0 && colour != text->GetForegroundColor()) {
    text->SetForegroundColor(colour);
    text->MarkDirty();
  }
  CElement* element = GetElement();
  if (borderColors[frameLook] != 0 && borderColors[frameLook] != frame.borderColor) {
    frame.borderColor = borderColors[frameLook];
    element->MarkDirty();
  }
  if (fillColors[frameLook] != 0 && fillColors[frameLook] != frame.fillColor) {
    frame.fillColor = fillColors[frameLook];
    element->MarkDirty();
  }
}

}  // namespace gui::widgets
