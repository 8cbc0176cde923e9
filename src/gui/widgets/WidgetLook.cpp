// The widget's look by state, and the animated scroll that brings a child into view.
#include "gui/elements/Element.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

VISUAL_STATE CWidget::CurrentVisualState() const {
  if (state_ == WIDGET_STATE_DISABLED) return VISUAL_DISABLED;
  if (hovered != 0 && focused != 0) return VISUAL_HOVERED_FOCUSED;
  if (hovered != 0) return VISUAL_HOVERED;
  if (focused != 0) return VISUAL_FOCUSED;
  return VISUAL_NORMAL;
}

// A colour of 0 for the state keeps the colour the frame has.
void CWidget::UpdateVisualState() {
  CElement* element = GetElement();
  const VISUAL_STATE look = CurrentVisualState();
  const uint32_t border = borderColors[look];
  if (border != 0 && border != frame.borderColor) {
    frame.borderColor = border;
    if (element != nullptr) element->MarkDirty();
  }
  const uint32_t fill = fillColors[look];
  if (fill != 0 && fill != frame.fillColor) {
    frame.fillColor = fill;
    if (element != nullptr) element->MarkDirty();
  }
}

void CWidget::ScrollChildIntoView(CElement* content, CElement* child, CElement* viewport,
                                  int32_t margin, int32_t axis, int32_t alignment) {
  if (content == nullptr || child == nullptr || viewport == nullptr) return;
  animatedElement_ = content;
  moveFromX_ = moveToX_ = content->GetX();
  moveFromY_ = moveToY_ = content->GetY();
  if (axis == SCROLL_AXIS_VERTICAL) {
    if (alignment == SCROLL_ALIGN_START)
      moveToY_ = content->GetY() + viewport->GetAbsoluteY() + margin - child->GetAbsoluteY();
    else if (alignment == SCROLL_ALIGN_END)
      moveToY_ = content->GetY() + viewport->GetAbsoluteY() + viewport->GetHeight() - margin -
                 child->GetAbsoluteY() - child->GetHeight();
  } else if (axis == SCROLL_AXIS_HORIZONTAL) {
    if (alignment == SCROLL_ALIGN_START)
      moveToX_ = content->GetX() + viewport->GetAbsoluteX() + margin - child->GetAbsoluteX();
    else if (alignment == SCROLL_ALIGN_END)
      moveToX_ = content->GetX() + viewport->GetAbsoluteX() + viewport->GetWidth() - margin -
                 child->GetAbsoluteX() - child->GetWidth();
  }
  moveAnimation_.SetDuration(kMoveDuration);
  moveAnimation_.SetEasing(EaseInCubic);
  moveAnimation_.Start();
}

void CWidget::ScrollChildIntoViewNow(CElement* content, CElement* child, CElement* viewport,
                                     int32_t margin, int32_t alignment) {
  if (content == nullptr || child == nullptr || viewport == nullptr) return;
  animatedElement_ = content;
  int32_t y = content->GetY();
  if (alignment == SCROLL_ALIGN_START)
    y = content->GetY() + viewport->GetAbsoluteY() + margin - child->GetAbsoluteY();
  else if (alignment == SCROLL_ALIGN_END)
    y = content->GetY() + viewport->GetAbsoluteY() + viewport->GetHeight() - margin -
        child->GetAbsoluteY() - child->GetHeight();
  moveToY_ = y;
  content->SetY(y);
}

void CWidget::OnStep(uint32_t, double eased) {
  if (animatedElement_ == nullptr) return;
  animatedElement_->SetX(static_cast<int32_t>(moveFromX_ + (moveToX_ - moveFromX_) * eased));
  animatedElement_->SetY(static_cast<int32_t>(moveFromY_ + (moveToY_ - moveFromY_) * eased));
}

}  // namespace gui::widgets
