#include "gui/widgets/IconItem.h"

#include "gui/widgets/LabelStyle.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/Label.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/ValueText.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {

namespace {

constexpr uint32_t kLabelColour = 0xFF404040;
constexpr int32_t kLabelFontSize = 20;
// The last 23 columns are the action column; the icon's hover area is 5 to 15 pixels inside
// the right edge, from 5 above the middle to 10 below it.
constexpr int32_t kActionColumn = 23;
constexpr int32_t kActionInset = 5;
constexpr int32_t kActionAreaWidth = 10;
constexpr int32_t kActionAreaAbove = 5;
constexpr int32_t kActionAreaBelow = 10;
// Gaps around the side icon: 2 at the outer edge, 5 between icon and text, 9 in all.
constexpr int32_t kOuterGap = 2;
constexpr int32_t kInnerGap = 5;
constexpr int32_t kIconGaps = 9;
constexpr uint8_t kHighlightAlpha = 100;
constexpr uint32_t kHighlightBandAlpha = 0x14000000;
constexpr uint16_t kScanDelete = 0x08;
constexpr uint16_t kScanF4 = 0x0E;
// Image slots: the state pictures by visual state, then the side icons of the states.
constexpr size_t kSideIconNormal = 5;
constexpr size_t kSideIconFocused = 6;
constexpr size_t kSideIconHovered = 7;
constexpr size_t kSideIconDisabled = 9;

void RunActivation(CWidget& target, uint64_t argument) {
  static_cast<CIconItem&>(target).ReportActivate(static_cast<int32_t>(argument));
}

}  // namespace

CIconItem::CIconItem(CElement* parent) : CWidget(parent) {
  icon_ = new CElement(Client());
  content_ = new CElement(Client());
  actionIcon_ = new CElement(Client());
  label_ = new CLabel(content_);
  label_->Release();  // its element holds it
  label_->fontSize = static_cast<int32_t>(VerticalScale() * kLabelFontSize);
  label_->multiLine = false;
  CElement* text = label_->GetElement();
  text->SetForegroundColor(kLabelColour);
  text->SetAutoSize(true);
  text->SetAutoHeight(true);
  GetElement()->SetFocusable(true);
  deferredCall_ = new CDeferredCall(this, RunActivation);
  normalAlpha_ = content_->GetAlpha();
}

CIconItem::~CIconItem() {
  if (deferredCall_ != nullptr) deferredCall_->Release();
}

bool CIconItem::Usable() const { return HasOwner() && GetElement()->GetFocusable(); }

void CIconItem::ReportActivate(int32_t argument) {
  if (!Usable()) return;
  int32_t value = argument;
  Report(ITEM_EVENT_ACTIVATE, &value);
}

void CIconItem::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* text = label_->GetElement();
  CElement* element = GetElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    switch (a->id) {
      case ATTR_TEXT_OPTION:
        if (auto b = a->Byte()) label_->horizontalAlignment = *b;
        break;
      case ATTR_LABEL_VERTICAL_ALIGNMENT:
        if (auto b = a->Byte()) label_->verticalAlignment = *b;
        break;
      case ATTR_AUTO_HEIGHT:
        if (auto f = a->Flag()) text->SetAutoHeight(*f);
        break;
      case ATTR_AUTO_SIZE:
        if (auto f = a->Flag()) text->SetAutoSize(*f);
        break;
      case ATTR_LABEL_X:
        if (auto v = a->Int()) text->SetX(*v);
        break;
      case ATTR_CONTENT_AUTO_SIZE:
        if (auto f = a->Flag()) content_->SetAutoSize(*f);
        break;
      case ATTR_ICON_SIZE:
        if (auto v = a->Int()) {
          icon_->SetWidth(*v);
          icon_->SetHeight(*v);
        }
        break;
      case ATTR_TEXT_WIDTH:
        if (auto v = a->Int()) {
          element->SetWidth(*v);
          textWidth = *v;
        }
        break;
      case ATTR_ICON_PLACEMENT:
        if (auto b = a->Byte()) iconPlacement = *b;
        break;
      case ATTR_FOCUS_LABEL_BACKGROUND:
        focusLabelBackground = a->Colour().value_or(focusLabelBackground);
        break;
      case ATTR_ITEM_ACTION_ICON:
        actionIconId = a->Id().value_or(actionIconId);
        break;
      case ATTR_ITEM_ACTION_HOVER_ICON:
        actionHoverIconId = a->Id().value_or(actionHoverIconId);
        actionIcon_->SetWidth(kActionIconSize);
        actionIcon_->SetHeight(kActionIconSize);
        break;
      default:
        break;
    }
  }
  hasActionIcon = actionIconId != 0 && actionHoverIconId != 0;
  const auto hasImage = [this](VISUAL_STATE state, size_t slot) -> uint8_t {
    return imageFileKeys[state].has_value() || imageSlots[slot].id != 0 ? 1 : 0;
  };
  hasFocusedImage = hasImage(VISUAL_FOCUSED, VISUAL_FOCUSED);
  hasDisabledImage = hasImage(VISUAL_DISABLED, VISUAL_DISABLED);
  hasHoveredImage = hasImage(VISUAL_HOVERED, VISUAL_HOVERED);
  hasHoveredFocusedImage = hasImage(VISUAL_HOVERED_FOCUSED, VISUAL_HOVERED_FOCUSED);
  if (const std::optional<EFI_GUID> key = FontKeyGuid(FontKey())) label_->fontId = key;
  if (fontSize != 0) label_->fontSize = fontSize;
  text->MarkDirty();
  if (backgroundColors[VISUAL_NORMAL] == 0)
    backgroundColors[VISUAL_NORMAL] = element->GetBackgroundColor();
  if (labelBackground == 0) labelBackground = text->GetBackgroundColor();
  normalAlpha_ = content_->GetAlpha();
  text->SetHeight(element->GetHeight());
  text->SetWidth(element->GetWidth());
}

void CIconItem::OnWidthChanged() {
  const CElement* element = GetElement();
  if (element == nullptr || content_ == nullptr) return;
  Client()->SetWidth(element->GetWidth() - 2 * frame.paddingX);
  content_->SetWidth(Client()->GetWidth());
}

void CIconItem::OnHeightChanged() {
  const CElement* element = GetElement();
  if (element == nullptr || content_ == nullptr) return;
  Client()->SetHeight(element->GetHeight() - 2 * frame.paddingY);
  content_->SetHeight(Client()->GetHeight());
}

// The label gets the new text, or an empty one, before the old text goes, so it never shows
// freed text.
void CIconItem::SetText(ValueBuffer buffer) {
  CWidget::SetText(std::move(buffer));
  if (Text().size() == 0 || Text().Text().empty()) return;
  ValueBuffer formatted = FormatValue(std::span(Text().data(), Text().size()), ValueType(), 0);
  if (!formatted) {
    label_->SetText(u"");
    text_ = {};
    return;
  }
  CElement* element = GetElement();
  CElement* text = label_->GetElement();
  const bool sideIcon = iconPlacement == ICON_LEFT || iconPlacement == ICON_RIGHT;
  const bool autoSize = content_->GetAutoSize();
  if (autoSize) text->SetWidth(textWidth);
  label_->SetText(formatted.TextPointer());
  text_ = std::move(formatted);
  if (sideIcon && !autoSize) return;
  if (sideIcon) {
    bool stateIcons = false;
    for (size_t slot : {kSideIconNormal, kSideIconFocused, kSideIconHovered, kSideIconDisabled})
      stateIcons = stateIcons || imageSlots[slot].id != 0;
    if (stateIcons) {
      element->SetWidth(text->GetWidth() + kIconGaps + icon_->GetWidth());
      content_->SetWidth(text->GetWidth());
      if (iconPlacement == ICON_LEFT) {
        icon_->SetX(kOuterGap);
        content_->SetX(icon_->GetWidth() + kInnerGap);
      } else {
        content_->SetX(kOuterGap);
        icon_->SetX(content_->GetWidth() + kInnerGap);
      }
      text->SetY(element->GetHeight() / 2 - text->GetHeight() / 2);
      if (icon_->GetHeight() < element->GetHeight())
        icon_->SetY(element->GetHeight() / 2 - icon_->GetHeight() / 2);
    } else {
      element->SetWidth(text->GetWidth());
    }
  } else if (autoSize) {
    content_->SetWidth(text->GetWidth());
    element->SetWidth(text->GetWidth());
  }
  PlaceContent();
}

void CIconItem::PlaceContent() {
  actionIcon_->SetX(Client()->GetWidth() - kActionInset - actionIcon_->GetWidth());
  actionIcon_->SetY(Client()->GetHeight() / 2 - actionIcon_->GetHeight() / 2);
}

void CIconItem::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
  } else {
    UpdateVisualState();
  }
}

bool CIconItem::InActionColumn(int32_t x) const {
  const int32_t width = Client()->GetWidth();
  return width - kActionColumn < x && x <= width;
}

void CIconItem::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  const int32_t right = Client()->GetWidth() - kActionInset;
  const int32_t middle = Client()->GetHeight() / 2;
  const bool inArea = right - kActionAreaWidth < x && x <= right && middle - kActionAreaAbove < y &&
                      y <= middle + kActionAreaBelow;
  if (inArea == actionHover_ && hovered != 0) return;
  actionHover_ = inArea;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
  if (CElement* parent = GetElement()->GetParent()) parent->OnPointerOver(x, y, buttons, hit);
}

void CIconItem::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  actionHover_ = false;
  UpdateVisualState();
  if (CElement* parent = GetElement()->GetParent()) parent->OnPointerLeave(x, y, buttons, hit);
}

void CIconItem::OnClick(int32_t x, int32_t y, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  if (InActionColumn(x) && 0 < y && y <= Client()->GetHeight()) ReportActivate(0);
}

void CIconItem::OnMiddleDown(int32_t x, int32_t y, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  const bool inColumn = InActionColumn(x) && 1 <= y && y <= Client()->GetHeight();
  if (!inColumn) ReportActivate(ICON_ITEM_ARGUMENT_OPEN);
  UpdateVisualState();
}

// Enter is taken and does nothing; F4 and Delete report to the owner, handled either way.
bool CIconItem::OnKey(uint64_t code) {
  if (code == KEYCODE_ENTER) return true;
  const uint16_t scan = GetLastKeyScanCode();
  if (scan == kScanF4) {
    ReportActivate(ICON_ITEM_ARGUMENT_OPEN);
    return true;
  }
  if (scan == kScanDelete) {
    ReportActivate(0);
    return true;
  }
  return CWidget::OnKey(code);
}

void CIconItem::Activate() {
  if (deferredCall_ != nullptr) deferredCall_->Run(ICON_ITEM_ARGUMENT_OPEN);
  UpdateVisualState();
}

void CIconItem::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

void CIconItem::OnFocusOut() {
  CWidget::OnFocusOut();
  actionHover_ = false;
  UpdateVisualState();
}

void CIconItem::OnHighlightChanged() {
  highlighted = GetElement()->GetHighlighted() ? 1 : 0;
  UpdateVisualState();
}

bool CIconItem::ShowStateImage(VISUAL_STATE state, size_t slot) {
  if (const std::optional<EFI_GUID>& file = imageFileKeys[state]; file.has_value()) {
    ShowImage(*content_, file.value(), 0);
    return true;
  }
  if (imageSlots[slot].id != 0) {
    ShowImage(*content_, imageSlots[slot].package, imageSlots[slot].id);
    return true;
  }
  return false;
}

void CIconItem::ShowSideIcon(size_t slot) {
  if (iconPlacement != ICON_LEFT && iconPlacement != ICON_RIGHT) return;
  if (imageSlots[slot].id == 0) return;
  ShowImage(*icon_, imageSlots[slot].package, imageSlots[slot].id);
}

void CIconItem::ShowActionIcon(bool shown) {
  if (!hasActionIcon) return;
  if (!shown) {
    actionIcon_->SetImageVisible(false);
    return;
  }
  ShowImage(*actionIcon_, imageSlots[kSideIconHovered].package,
            actionHover_ ? actionHoverIconId : actionIconId);
}

void CIconItem::SetLabelColours(uint32_t text, uint32_t background, bool backgroundAlways) {
  CElement* label = label_->GetElement();
  if (text != 0 && text != label->GetForegroundColor()) label->SetForegroundColor(text);
  if (background != label->GetBackgroundColor() && (backgroundAlways || background != 0))
    label->SetBackgroundColor(background);
}

void CIconItem::UpdateVisualState() {
  CElement* element = GetElement();
  if (element == nullptr || content_ == nullptr) return;
  const auto frameColour = [element](uint32_t colour) {
    if (colour != 0 && colour != element->GetBackgroundColor()) element->SetBackgroundColor(colour);
  };
  const bool highlightedOnly =
      focused == 0 && hovered == 0 && highlighted != 0 && GetState() != WIDGET_STATE_DISABLED;
  if (!highlightedOnly && content_->GetAlpha() != normalAlpha_) content_->SetAlpha(normalAlpha_);
  if (GetState() == WIDGET_STATE_DISABLED) {
    if (!ShowStateImage(VISUAL_DISABLED, VISUAL_DISABLED))
      frameColour(backgroundColors[VISUAL_DISABLED]);
    SetLabelColours(textColors[VISUAL_DISABLED], 0, false);
    ShowSideIcon(kSideIconDisabled);
  } else if (hovered != 0 && focused == 0) {
    if (!ShowStateImage(VISUAL_HOVERED, VISUAL_HOVERED))
      frameColour(backgroundColors[VISUAL_HOVERED]);
    SetLabelColours(textColors[VISUAL_HOVERED], labelBackground, true);
    ShowSideIcon(kSideIconHovered);
    ShowActionIcon(true);
  } else if (hovered != 0) {
    if (!ShowStateImage(VISUAL_HOVERED_FOCUSED, VISUAL_HOVERED_FOCUSED))
      frameColour(backgroundColors[VISUAL_HOVERED_FOCUSED]);
    SetLabelColours(textColors[VISUAL_HOVERED_FOCUSED], focusLabelBackground, false);
    ShowSideIcon(kSideIconHovered);
    ShowActionIcon(true);
  } else if (focused != 0) {
    if (!ShowStateImage(VISUAL_FOCUSED, VISUAL_FOCUSED))
      frameColour(backgroundColors[VISUAL_FOCUSED]);
    SetLabelColours(textColors[VISUAL_FOCUSED], focusLabelBackground, false);
    ShowSideIcon(kSideIconFocused);
    ShowActionIcon(false);
  } else if (highlightedOnly) {
    const uint32_t band = backgroundColors[VISUAL_FOCUSED];
    if (!ShowStateImage(VISUAL_FOCUSED, VISUAL_FOCUSED) && band != 0)
      frameColour((band & 0x00FFFFFF) | kHighlightBandAlpha);
    if (content_->GetAlpha() != kHighlightAlpha) content_->SetAlpha(kHighlightAlpha);
    SetLabelColours(textColors[VISUAL_FOCUSED], focusLabelBackground, false);
    ShowSideIcon(kSideIconFocused);
    ShowActionIcon(false);
  } else {
    if (!ShowStateImage(VISUAL_NORMAL, VISUAL_NORMAL)) {
      content_->SetImageVisible(false);
      if (element->GetBackgroundColor() != backgroundColors[VISUAL_NORMAL])
        element->SetBackgroundColor(backgroundColors[VISUAL_NORMAL]);
    }
    SetLabelColours(textColors[VISUAL_NORMAL], labelBackground, true);
    ShowSideIcon(kSideIconNormal);
    ShowActionIcon(false);
  }
}

}  // namespace gui::widgets
