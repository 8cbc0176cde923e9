#include "gui/widgets/ToggleSwitch.h"

#include "LumoStrings.h"
#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/LabelStyle.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {
namespace {

constexpr uint32_t kLabelColour = 0xFF1CECFE;

// The attribute ids of each picture: its name, its package and its id.
struct PICTURE_ATTRIBUTES {
  uint32_t name, package, id;
};
constexpr PICTURE_ATTRIBUTES kPictureAttributes[SWITCH_PICTURES] = {
    {501, 539, ATTR_SWITCH_NORMAL_ON_ID},          {502, 540, ATTR_SWITCH_NORMAL_OFF_ID},
    {507, 547, ATTR_SWITCH_FOCUSED_ON_ID},         {508, 548, ATTR_SWITCH_FOCUSED_OFF_ID},
    {503, 541, ATTR_SWITCH_DISABLED_ON_ID},        {504, 542, ATTR_SWITCH_DISABLED_OFF_ID},
    {505, 543, ATTR_SWITCH_HOVERED_ON_ID},         {506, 544, ATTR_SWITCH_HOVERED_OFF_ID},
    {509, 545, ATTR_SWITCH_HOVERED_FOCUSED_ON_ID}, {510, 546, ATTR_SWITCH_HOVERED_FOCUSED_OFF_ID},
};

}  // namespace

CToggleSwitch::CToggleSwitch(CElement* parent) : CWidget(parent) {
  imagePackages.fill(IMAGE_PACKAGE_GUID);
  frame.paddingX = 0;
  frame.paddingY = 0;
  switch_ = new CElement(Client());
  switch_->SetNeedsSurface(true);
  switch_->SetVisible(true);
  for (CLabel** label : {&left_, &right_}) {
    *label = new CLabel(switch_);
    (*label)->Release();  // the element keeps it
    (*label)->fontSize = ScaleY(14);
    CElement* element = (*label)->GetElement();
    element->SetForegroundColor(kLabelColour);
    element->SetAutoSize(true);
    element->SetAutoHeight(true);
  }
  clickAction_ = new CDeferredCall(this, &CToggleSwitch::RunClick);
  FitClient();
}

CToggleSwitch::~CToggleSwitch() {
  if (clickAction_ != nullptr) clickAction_->Release();
}

void CToggleSwitch::RunClick(CWidget& target, uint64_t requested) {
  const CElement* element = target.GetElement();
  if (element == nullptr || !element->GetFocusable()) return;
  int32_t position = static_cast<int32_t>(requested);
  target.Report(ITEM_EVENT_ACTIVATE, &position);
}

void CToggleSwitch::ReportPointer(int32_t code, int32_t argument) {
  if (GetElement()->GetFocusable()) Report(code, &argument);
}

// Only a click on the other half asks for the other position.
void CToggleSwitch::OnClick(int32_t x, int32_t, uint32_t, CElement*) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  const int32_t half = GetElement()->GetWidth() / 2;
  if ((on_ != 0 && x > half) || (on_ == 0 && x < half)) Activate();
}

void CToggleSwitch::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
  ReportPointer(ITEM_EVENT_POINTER_IN, 0);
}

void CToggleSwitch::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
  ReportPointer(ITEM_EVENT_POINTER_OUT, 1);
}

bool CToggleSwitch::OnKey(uint64_t code) {
  if (code != KEYCODE_ENTER) return CWidget::OnKey(code);
  Activate();
  return true;
}

void CToggleSwitch::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

void CToggleSwitch::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateVisualState();
}

void CToggleSwitch::OnXChanged() {
  switch_->SetX(0);
  if (labelMode == SWITCH_LABELS_NONE) return;
  const int32_t width = switch_->GetWidth();
  left_->GetElement()->SetX(width / 4 - left_->GetElement()->GetWidth() / 2);
  right_->GetElement()->SetX(width * 3 / 4 - right_->GetElement()->GetWidth() / 2);
}

void CToggleSwitch::OnYChanged() {
  switch_->SetY(0);
  if (labelMode == SWITCH_LABELS_NONE) return;
  const int32_t height = switch_->GetHeight();
  for (CLabel* label : {left_, right_})
    label->GetElement()->SetY(height / 2 - label->GetElement()->GetHeight() / 2);
}

void CToggleSwitch::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (switch_ == nullptr) return;
  switch_->SetWidth(Client()->GetWidth());
  OnXChanged();
}

void CToggleSwitch::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (switch_ == nullptr) return;
  switch_->SetHeight(Client()->GetHeight());
  OnYChanged();
}

void CToggleSwitch::Activate() { clickAction_->Run(on_ != 0 ? 0 : 1); }

bool CToggleSwitch::ApplyPictureAttribute(const LAYOUT_ATTRIBUTE& a) {
  for (size_t i = 0; i < SWITCH_PICTURES; ++i) {
    const PICTURE_ATTRIBUTES& ids = kPictureAttributes[i];
    if (a.id == ids.name) {
      imageNames[i] = a.Guid();
    } else if (a.id == ids.package) {
      if (const auto guid = a.Guid()) imagePackages[i] = *guid;
    } else if (a.id == ids.id) {
      imageIds[i] = a.Id().value_or(0);
    } else {
      continue;
    }
    return true;
  }
  return false;
}

void CToggleSwitch::UpdateImageFlags() {
  const auto given = [&](size_t on) {
    return (imageNames[on] && imageNames[on + 1]) || (imageIds[on] != 0 && imageIds[on + 1] != 0);
  };
  hasHoveredImage = given(SWITCH_HOVERED_ON) ? 1 : 0;
  hasDisabledImage = given(SWITCH_DISABLED_ON) ? 1 : 0;
}

void CToggleSwitch::MakeTexts(bool fromValue) {
  if (leftText_ && rightText_) return;
  uint16_t left = strings::STR_FAN_MODE_PWM;
  uint16_t right = strings::STR_FAN_MODE_DC;
  if (labelMode == SWITCH_LABELS_ON_OFF) {
    left = fromValue ? strings::STR_SWITCH_ON_VALUE : strings::STR_SWITCH_ON;
    right = fromValue ? strings::STR_SWITCH_OFF_VALUE : strings::STR_SWITCH_OFF;
  }
  leftText_ = OwnStringText(left);
  rightText_ = OwnStringText(right);
}

void CToggleSwitch::ShowTexts() {
  left_->SetText(leftText_.TextPointer());
  right_->SetText(rightText_.TextPointer());
}

void CToggleSwitch::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_SWITCH_LABELS) {
      // A screen table's value comes as one byte.
      if (const auto mode = a->Int())
        labelMode = *mode;
      else if (const auto small = a->Byte())
        labelMode = *small;
    } else if (ApplyPictureAttribute(*a)) {
      UpdateImageFlags();
    }
  }
  if (labelMode == SWITCH_LABELS_NONE) {
    left_->GetElement()->SetVisible(false);
    right_->GetElement()->SetVisible(false);
    return;
  }
  MakeTexts(false);
  ShowTexts();
  UpdateVisualState();
  OnXChanged();
  OnYChanged();
  OnWidthChanged();
  OnHeightChanged();
}

void CToggleSwitch::SetText(ValueBuffer value) {
  CWidget::SetText(std::move(value));
  on_ = Text() && Text().size() > 0 && Text().data()[0] != 0 ? 1 : 0;
  if (labelMode != SWITCH_LABELS_NONE) {
    MakeTexts(true);
    ShowTexts();
    OnXChanged();
    OnYChanged();
  }
  UpdateVisualState();
}

void CToggleSwitch::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    switch_->SetVisible(false);
    return;
  }
  switch_->SetVisible(true);
  UpdateVisualState();
}

bool CToggleSwitch::ShowPicture(size_t onPicture, bool needIds) {
  const size_t picture = on_ != 0 ? onPicture : onPicture + 1;
  switch_->SetImageVisible(true);
  const std::optional<EFI_GUID>& name = imageNames[picture];
  if (name && imageNames[onPicture] && imageNames[onPicture + 1]) {
    ShowImage(*switch_, *name, 0);
    return true;
  }
  const bool ids =
      needIds ? imageIds[onPicture] != 0 && imageIds[onPicture + 1] != 0 : imageIds[picture] != 0;
  if (!ids) return false;
  ShowImage(*switch_, imagePackages[picture], imageIds[picture]);
  return true;
}

void CToggleSwitch::SetLabelColour(uint32_t colour) {
  for (CLabel* label : {left_, right_}) {
    CElement* element = label->GetElement();
    if (colour == 0 || colour == element->GetForegroundColor()) continue;
    element->SetForegroundColor(colour);
    element->MarkDirty();
  }
}

void CToggleSwitch::UpdateVisualState() {
  if (GetState() == WIDGET_STATE_DISABLED || dimmed != 0) {
    if (hasDisabledImage != 0) ShowPicture(SWITCH_DISABLED_ON, false);
    SetLabelColour(textColors[VISUAL_DISABLED]);
  } else if (hovered != 0) {
    if (focused == 0 || !ShowPicture(SWITCH_HOVERED_FOCUSED_ON, true)) {
      if (hasHoveredImage != 0) ShowPicture(SWITCH_HOVERED_ON, false);
    }
    SetLabelColour(focused != 0 ? textColors[VISUAL_HOVERED_FOCUSED] : textColors[VISUAL_HOVERED]);
  } else if (focused != 0) {
    ShowPicture(SWITCH_FOCUSED_ON, false);
    SetLabelColour(textColors[VISUAL_FOCUSED]);
  } else {
    ShowPicture(SWITCH_NORMAL_ON, false);
    SetLabelColour(textColors[VISUAL_NORMAL]);
  }
  switch_->MarkDirty();
}

}  // namespace gui::widgets
