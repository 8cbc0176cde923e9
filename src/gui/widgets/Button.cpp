#include "gui/widgets/Button.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {
namespace {

// Gaps of the icon layouts: around the icon beside the text, and the text's own inset.
constexpr int32_t kIconInset = 2;
constexpr int32_t kIconGap = 5;
constexpr int32_t kIconExtra = 9;
// A highlighted button shows its focused background this faintly.
constexpr uint32_t kHighlightAlpha = 0x14;

}  // namespace

CButton::CButton(CElement* parent) : CWidget(parent) {
  iconElement_ = new CElement(Client());
  iconElement_->SetNeedsSurface(true);
  textElement_ = new CElement(Client());
  textElement_->SetNeedsSurface(true);
  label_ = new CLabel(textElement_);
  label_->Release();  // the element keeps it
  label_->fontSize = ScaleY(20);
  label_->horizontalAlignment = LABEL_ALIGN_CENTRE;
  CElement* labelElement = LabelElement();
  labelElement->SetForegroundColor(0xFF404040);
  labelElement->SetHorizontalAlignment(ELEMENT_ALIGN_CENTRE);
  labelElement->SetVerticalAlignment(ELEMENT_ALIGN_CENTRE);
  labelElement->SetAutoSize(true);
  labelElement->SetAutoHeight(true);
  GetElement()->SetFocusable(true);
  clickAction_ = new CDeferredCall(this, &CButton::OnClicked);
  savedTextAlpha = textElement_->GetAlpha();
}

CButton::~CButton() {
  if (clickAction_ != nullptr) clickAction_->Release();
}

void CButton::OnClicked(CWidget& target, uint64_t) {
  auto& button = static_cast<CButton&>(target);
  if (button.reportHover != 0) button.ReportNotice(ITEM_EVENT_POINTER_OUT, 1);
  const CElement* element = button.GetElement();
  if (element != nullptr && (element->GetFocusable() || button.activateUnfocusable != 0))
    button.Report(ITEM_EVENT_ACTIVATE);
}

void CButton::ReportNotice(int32_t code, int32_t argument) {
  const CElement* element = GetElement();
  if (element == nullptr || !element->GetFocusable()) return;
  Report(code, &argument);
}

void CButton::OnClick(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() == WIDGET_STATE_NORMAL && activateOnFocus == 0) Activate();
}

void CButton::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
  if (CElement* parent = GetElement()->GetParent()) parent->OnPointerOver(x, y, buttons, hit);
  if (reportHover != 0) ReportNotice(ITEM_EVENT_POINTER_IN, 0);
}

void CButton::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
  if (CElement* parent = GetElement()->GetParent()) parent->OnPointerLeave(x, y, buttons, hit);
  if (reportHover != 0) ReportNotice(ITEM_EVENT_POINTER_OUT, 1);
}

bool CButton::OnKey(uint64_t code) {
  if (code != KEYCODE_ENTER) return CWidget::OnKey(code);
  Activate();
  return true;
}

void CButton::OnFocusIn() {
  CWidget::OnFocusIn();
  if (activateOnFocus != 0) {
    if (GetState() == WIDGET_STATE_NORMAL) Activate();
  } else {
    ReportNotice(ITEM_EVENT_GOT_FOCUS, 1);
  }
  UpdateVisualState();
}

void CButton::OnFocusOut() {
  CWidget::OnFocusOut();
  hovered = 0;
  if (reportHover != 0) ReportNotice(ITEM_EVENT_POINTER_OUT, 1);
  ReportNotice(ITEM_EVENT_LOST_FOCUS, 0);
  UpdateVisualState();
}

void CButton::OnWidthChanged() {
  CWidget::OnWidthChanged();
  textElement_->SetWidth(Client()->GetWidth());
}

void CButton::OnHeightChanged() {
  CWidget::OnHeightChanged();
  textElement_->SetHeight(Client()->GetHeight());
}

void CButton::OnHighlightChanged() {
  CWidget::OnHighlightChanged();
  UpdateVisualState();
}

// At once, not queued: the owner hears the press before the key or click returns.
void CButton::Activate() {
  clickAction_->Run(0);
  UpdateVisualState();
}

void CButton::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* element = GetElement();
  CElement* labelElement = LabelElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    const uint8_t byte = a->Byte().value_or(0);
    const int32_t number = a->Int().value_or(0);
    switch (a->id) {
      case ATTR_TEXT_OPTION:
        labelElement->SetHorizontalAlignment(byte);
        label_->horizontalAlignment = byte;
        break;
      case ATTR_BUTTON_TEXT_VALIGN:
        labelElement->SetVerticalAlignment(byte);
        break;
      case ATTR_AUTO_HEIGHT:
        labelElement->SetAutoSize(false);
        textElement_->SetAutoHeight(true);
        break;
      case ATTR_AUTO_SIZE:
        labelElement->SetAutoSize(byte != 0);
        break;
      case ATTR_TEXT_OFFSET_X:
        labelElement->SetX(number);
        break;
      case ATTR_TEXT_BOX_AUTO_SIZE:
        textElement_->SetAutoSize(byte != 0);
        break;
      case ATTR_ICON_SIZE:
        iconElement_->SetWidth(number);
        iconElement_->SetHeight(number);
        break;
      case ATTR_FIXED_WIDTH:
        element->SetWidth(number);
        textWidth = number;
        break;
      case ATTR_ICON_LAYOUT:
        iconLayout = byte;
        break;
      case ATTR_FOCUS_ACTIVATES:
        activateOnFocus = byte;
        break;
      case ATTR_LABEL_BACKGROUND_COLOR:
        normalLabelBackground = a->Colour().value_or(0);
        break;
      case ATTR_FOCUS_LABEL_BACKGROUND_COLOR:
        focusedLabelBackground = a->Colour().value_or(0);
        break;
      case ATTR_ACTIVATE_UNFOCUSABLE:
        activateUnfocusable = byte;
        break;
      case ATTR_REPORT_HOVER:
        reportHover = byte;
        break;
      case ATTR_LABEL_AUTO_HEIGHT:
        labelElement->SetAutoSize(false);
        labelElement->SetAutoHeight(true);
        break;
      default:
        break;
    }
  }
  const auto has = [&](size_t state) {
    return imageFileKeys[state].has_value() || imageSlots[state].id != 0;
  };
  hasFocusedImage = has(VISUAL_FOCUSED) ? 1 : 0;
  hasDisabledImage = has(VISUAL_DISABLED) ? 1 : 0;
  hasHoveredImage = has(VISUAL_HOVERED) ? 1 : 0;
  hasHoveredFocusedImage = has(VISUAL_HOVERED_FOCUSED) ? 1 : 0;
  if (const auto key = FontKeyGuid(FontKey())) label_->fontId = key;
  if (fontSize != 0) {
    label_->fontSize = fontSize;
    labelElement->MarkDirty();
  }
  if (backgroundColors[VISUAL_NORMAL] == 0)
    backgroundColors[VISUAL_NORMAL] = element->GetBackgroundColor();
  if (normalLabelBackground == 0) normalLabelBackground = labelElement->GetBackgroundColor();
  savedTextAlpha = textElement_->GetAlpha();
  labelElement->SetHeight(element->GetHeight());
  labelElement->SetWidth(element->GetWidth() - labelElement->GetX());
}

void CButton::SetText(ValueBuffer value) {
  CWidget::SetText(std::move(value));
  if (!Text()) return;
  ValueBuffer formatted = FormatValue(std::span(Text().data(), Text().size()), ValueType(), 0);
  if (!formatted) return;
  buttonText_ = std::move(formatted);
  LayOut(true);
}

void CButton::SetButtonText(std::u16string_view text) {
  ValueBuffer copy = ValueBuffer::FromText(text);
  if (!copy) return;
  buttonText_ = std::move(copy);
  LayOut(false);
}

bool CButton::HasIcons() const {
  for (size_t slot = ICON_SLOT_NORMAL; slot <= ICON_SLOT_DISABLED; ++slot)
    if (imageSlots[slot].id != 0) return true;
  return false;
}

// `formatted`: from SetText, which also lays out a text box that does not size itself and the
// icon-above layout; SetButtonText leaves those as they are.
void CButton::LayOut(bool formatted) {
  CElement* element = GetElement();
  CElement* labelElement = LabelElement();
  const char16_t* text = buttonText_.TextPointer();
  const bool icons = HasIcons();
  const int32_t iconWidth = iconElement_->GetWidth();
  const int32_t layout =
      !formatted && iconLayout == ICON_LAYOUT_ABOVE ? ICON_LAYOUT_NONE : iconLayout;
  if (layout == ICON_LAYOUT_LEFT || layout == ICON_LAYOUT_RIGHT) {
    if (textElement_->GetAutoSize()) {
      labelElement->SetWidth(textWidth);
      label_->SetText(text);
      if (!icons) {
        element->SetWidth(labelElement->GetWidth());
        return;
      }
      element->SetWidth(iconWidth + labelElement->GetWidth() + kIconExtra);
    } else {
      if (!formatted) return;
      const int32_t width = element->GetWidth() - iconWidth - kIconGap;
      textElement_->SetWidth(width);
      labelElement->SetWidth(width);
      label_->SetText(text);
      if (!icons) {
        element->SetWidth(labelElement->GetWidth());
        return;
      }
    }
    textElement_->SetWidth(labelElement->GetWidth());
    if (layout == ICON_LAYOUT_LEFT) {
      iconElement_->SetX(kIconInset);
      textElement_->SetX(iconWidth + kIconGap);
    } else {
      textElement_->SetX(kIconInset);
      iconElement_->SetX(textElement_->GetWidth() + kIconGap);
    }
    const int32_t height = element->GetHeight();
    labelElement->SetY(height / 2 - labelElement->GetHeight() / 2);
    if (iconElement_->GetHeight() < height)
      iconElement_->SetY(height / 2 - iconElement_->GetHeight() / 2);
    return;
  }
  if (layout == ICON_LAYOUT_ABOVE) {
    labelElement->SetWidth(textWidth);
    label_->SetText(text);
    if (!icons) return;
    const int32_t width = label_->TextWidth();
    element->SetWidth(width);
    element->SetHeight(iconElement_->GetHeight() + labelElement->GetHeight());
    iconElement_->SetX(width / 2 - iconWidth / 2);
    iconElement_->SetY(0);
    textElement_->SetX(0);
    textElement_->SetY(iconElement_->GetHeight());
    textElement_->SetWidth(width);
    textElement_->SetHeight(labelElement->GetHeight());
    labelElement->SetX(width / 2 - labelElement->GetWidth() / 2);
    labelElement->SetY(0);
    return;
  }
  if (textElement_->GetAutoSize()) {
    labelElement->SetWidth(textWidth);
    label_->SetText(text);
    textElement_->SetWidth(labelElement->GetWidth());
    element->SetWidth(labelElement->GetWidth());
    return;
  }
  label_->SetText(text);
  if (formatted && element->GetAutoHeight() && element->GetHeight() < labelElement->GetHeight()) {
    textElement_->SetHeight(labelElement->GetHeight() + 4);
    element->SetHeight(labelElement->GetHeight() + 4);
  }
}

void CButton::SetHoverImage(uint16_t length, const uint8_t* value, uint16_t id) {
  CWidget::SetHoverImage(length, value, id);
  hasHoveredImage = 1;
}

void CButton::SetFocusImage(uint16_t length, const uint8_t* value, uint16_t id) {
  CWidget::SetFocusImage(length, value, id);
  hasFocusedImage = 1;
}

void CButton::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
    return;
  }
  UpdateVisualState();
}

CButton::Look CButton::CurrentLook() const {
  if (GetState() == WIDGET_STATE_DISABLED || dimmed != 0) return Look::kDisabled;
  if (hovered != 0 && focused == 0) return Look::kHovered;
  if (hovered != 0) return Look::kHoveredFocused;
  if (focused != 0) return Look::kFocused;
  if (highlighted != 0) return Look::kHighlighted;
  return Look::kNormal;
}

// The look's own picture (by name first, then by package and id); false without one, which
// leaves the picture that is shown.
bool CButton::ShowLookImage(size_t state) {
  if (const auto& key = imageFileKeys[state]) {
    ShowImage(*textElement_, *key, 0);
    return true;
  }
  if (imageSlots[state].id != 0) {
    ShowImage(*textElement_, imageSlots[state].package, imageSlots[state].id);
    return true;
  }
  return false;
}

void CButton::ShowIcon(size_t slot) {
  if (iconLayout < ICON_LAYOUT_LEFT || iconLayout > ICON_LAYOUT_ABOVE) return;
  if (imageSlots[slot].id == 0) return;
  ShowImage(*iconElement_, imageSlots[slot].package, imageSlots[slot].id);
  iconElement_->MarkDirty();
}

void CButton::SetTextColour(uint32_t colour) {
  CElement* labelElement = LabelElement();
  if (colour == 0 || colour == labelElement->GetForegroundColor()) return;
  labelElement->SetForegroundColor(colour);
  labelElement->MarkDirty();
}

void CButton::SetLabelBackground(uint32_t colour) {
  CElement* labelElement = LabelElement();
  if (colour == 0 || colour == labelElement->GetBackgroundColor()) return;
  labelElement->SetBackgroundColor(colour);
  labelElement->MarkDirty();
}

void CButton::SetTextBackground(uint32_t colour, bool always) {
  if ((colour == 0 && !always) || colour == textElement_->GetBackgroundColor()) return;
  textElement_->SetBackgroundColor(colour);
  textElement_->MarkDirty();
}

void CButton::UpdateVisualState() {
  CWidget::UpdateVisualState();
  const Look look = CurrentLook();
  if (look != Look::kHighlighted) textElement_->SetAlpha(static_cast<uint8_t>(savedTextAlpha));
  switch (look) {
    case Look::kDisabled:
      if (hasDisabledImage == 0 || !ShowLookImage(VISUAL_DISABLED))
        SetTextBackground(backgroundColors[VISUAL_DISABLED], false);
      SetTextColour(textColors[VISUAL_DISABLED]);
      ShowIcon(ICON_SLOT_DISABLED);
      break;
    case Look::kHovered:
      if (hasHoveredImage == 0 || !ShowLookImage(VISUAL_HOVERED))
        SetTextBackground(backgroundColors[VISUAL_HOVERED], false);
      SetTextColour(textColors[VISUAL_HOVERED]);
      SetLabelBackground(normalLabelBackground);
      ShowIcon(ICON_SLOT_HOVERED);
      break;
    case Look::kHoveredFocused:
      if (hasHoveredFocusedImage == 0 || !ShowLookImage(VISUAL_HOVERED_FOCUSED))
        SetTextBackground(backgroundColors[VISUAL_HOVERED_FOCUSED], false);
      SetTextColour(textColors[VISUAL_HOVERED_FOCUSED]);
      SetLabelBackground(focusedLabelBackground);
      ShowIcon(ICON_SLOT_HOVERED_FOCUSED);
      break;
    case Look::kFocused:
      if (hasFocusedImage == 0 || !ShowLookImage(VISUAL_FOCUSED))
        SetTextBackground(backgroundColors[VISUAL_FOCUSED], false);
      SetTextColour(textColors[VISUAL_FOCUSED]);
      SetLabelBackground(focusedLabelBackground);
      ShowIcon(ICON_SLOT_FOCUSED);
      break;
    case Look::kHighlighted: {
      const uint32_t focusedBackground = backgroundColors[VISUAL_FOCUSED];
      if (hasFocusedImage == 0 || !ShowLookImage(VISUAL_FOCUSED)) {
        if (focusedBackground != 0)
          SetTextBackground((focusedBackground & 0x00FFFFFF) | kHighlightAlpha << 24, false);
      }
      SetTextColour(extraColor);
      SetLabelBackground(focusedLabelBackground);
      ShowIcon(ICON_SLOT_FOCUSED);
      break;
    }
    case Look::kNormal:
      if (!ShowLookImage(VISUAL_NORMAL)) {
        textElement_->SetImageVisible(false);
        SetTextBackground(backgroundColors[VISUAL_NORMAL], true);
      }
      SetTextColour(textColors[VISUAL_NORMAL]);
      SetLabelBackground(normalLabelBackground);
      ShowIcon(ICON_SLOT_NORMAL);
      break;
  }
}

}  // namespace gui::widgets
