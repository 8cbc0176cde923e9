#include "gui/widgets/CheckBox.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {

CCheckBox::CCheckBox(CElement* parent) : CWidget(parent) {
  box_ = new CElement(Client());
  box_->SetNeedsSurface(true);
  mark_ = new CElement(Client());
  mark_->SetNeedsSurface(true);
  clickAction_ = new CDeferredCall(this, &CCheckBox::RunClick);
}

CCheckBox::~CCheckBox() {
  if (clickAction_ != nullptr) clickAction_->Release();
}

void CCheckBox::RunClick(CWidget& target, uint64_t) {
  const CElement* element = target.GetElement();
  if (element != nullptr && element->GetFocusable()) target.Report(ITEM_EVENT_ACTIVATE);
}

void CCheckBox::OnClick(int32_t, int32_t, uint32_t, CElement*) {
  if (GetState() == WIDGET_STATE_NORMAL) Activate();
}

void CCheckBox::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
}

void CCheckBox::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (GetState() != WIDGET_STATE_NORMAL) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
}

bool CCheckBox::OnKey(uint64_t code) {
  if (code != KEYCODE_ENTER) return CWidget::OnKey(code);
  Activate();
  return true;
}

void CCheckBox::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateVisualState();
}

void CCheckBox::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateVisualState();
}

void CCheckBox::OnWidthChanged() {
  CWidget::OnWidthChanged();
  if (box_ == nullptr) return;
  box_->SetWidth(Client()->GetWidth());
  mark_->SetWidth(Client()->GetWidth());
}

void CCheckBox::OnHeightChanged() {
  CWidget::OnHeightChanged();
  if (box_ == nullptr) return;
  box_->SetHeight(Client()->GetHeight());
  mark_->SetHeight(Client()->GetHeight());
}

void CCheckBox::Activate() {
  if (clickAction_ != nullptr) clickAction_->Run(0);
  UpdateVisualState();
}

void CCheckBox::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  hasDisabledImage = imageSlots[VISUAL_DISABLED].id != 0 ? 1 : 0;
  hasHoveredImage = imageSlots[VISUAL_HOVERED].id != 0 ? 1 : 0;
  if (hasHoveredImage == 0) mark_->SetAlpha(0);
  if (backgroundColors[VISUAL_NORMAL] != 0)
    box_->SetBackgroundColor(backgroundColors[VISUAL_NORMAL]);
  // The attributes' pictures went to the widget's own element; the box shows the look's.
  GetElement()->SetImageVisible(false);
  UpdateVisualState();
}

void CCheckBox::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state == WIDGET_STATE_HIDDEN) {
    GetElement()->SetVisible(false);
    return;
  }
  UpdateVisualState();
}

// Every picture comes from the package of the normal picture.
void CCheckBox::ShowBox(size_t slot) {
  if (imageSlots[slot].id == 0) return;
  ShowImage(*box_, imageSlots[VISUAL_NORMAL].package, imageSlots[slot].id);
  box_->MarkDirty();
}

void CCheckBox::UpdateVisualState() {
  const bool tick = ticked != 0;
  const bool disabled = GetState() == WIDGET_STATE_DISABLED || dimmed != 0;
  bool mark = false;
  if (!disabled && hovered != 0) {
    if (hasHoveredImage == 0) return;  // without a hover picture the look stays
    ShowBox(tick ? VISUAL_HOVERED_FOCUSED : VISUAL_FOCUSED);
  } else if (!disabled && focused != 0) {
    ShowBox(tick ? VISUAL_HOVERED : VISUAL_FOCUSED);
    mark = tick;
  } else {  // normal, and disabled alike
    ShowBox(tick ? VISUAL_HOVERED : VISUAL_NORMAL);
  }
  if (mark && imageSlots[VISUAL_FOCUSED].id != 0)
    ShowImage(*mark_, imageSlots[VISUAL_NORMAL].package, imageSlots[VISUAL_FOCUSED].id);
  mark_->SetVisible(mark);
  mark_->MarkDirty();
}

}  // namespace gui::widgets
