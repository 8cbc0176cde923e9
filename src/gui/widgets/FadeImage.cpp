/*
 * Runs a picture change on two child elements of the widget's client, one for the new picture and
 * one for the old. SetImageId puts the new picture into its view, then StartTransition records the
 * resting geometry and starts the animation. OnStep derives position or width and alpha from that
 * record, and OnFinish restores it and hides the old view. running_ marks the span between start
 * and finish.
 */
#include "gui/widgets/FadeImage.h"

#include "gui/elements/Element.h"
#include "gui/widgets/WidgetImage.h"

namespace gui::widgets {

CFadeImage::CFadeImage(CElement* parent) : CWidget(parent) {
  newView_ = new CElement(Client());
  oldView_ = new CElement(Client());
  OnWidthChanged();
  OnHeightChanged();
}

bool CFadeImage::Inactive() const {
  return GetState() == WIDGET_STATE_DISABLED || GetState() == WIDGET_STATE_HIDDEN;
}

void CFadeImage::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  GetElement()->SetImageVisible(false);
  if (imageSlots[0].id != 0) {
    for (CElement* view : {newView_, oldView_})
      ShowImage(*view, imageSlots[0].package, imageSlots[0].id);
  }
  newView_->SetImageVisible(true);
  oldView_->SetImageVisible(false);
}

void CFadeImage::SetImageId(uint16_t id) {
  imageSlots[0].id = id;
  // Id 0 is stored but leaves the shown picture alone, and UpdateVisualState then puts no slot
  // picture back.
  if (id != 0) ShowImage(*newView_, imageSlots[0].package, id);
}

void CFadeImage::StartTransition() {
  // A restart finishes the running change first, because the geometry read below must be the
  // resting one and not a half-way position.
  if (running_ != 0) {
    transition_.Stop();
    OnFinish(1);
  }
  newView_->SetImageVisible(true);
  oldView_->SetImageVisible(true);
  running_ = 1;
  if (zoom != 0) {
    homeWidth_ = newView_->GetWidth();
    homeHeight_ = newView_->GetHeight();
  } else {
    homeX_ = newView_->GetX();
    homeY_ = newView_->GetY();
    // One view width to the right of home: with home x 0 and width 200, an eased value of 0.25
    // gives x 150 and an old alpha of 192.
    fromX_ = homeX_ + newView_->GetWidth();
    fromY_ = homeY_;
    toX_ = homeX_;
    toY_ = homeY_;
  }
  transition_.SetDuration(kTransitionDuration);
  transition_.SetEasing(EaseLinear);
  transition_.Start();
}

void CFadeImage::OnStep(uint32_t targetId, double eased) {
  if (targetId != 1) return CWidget::OnStep(targetId, eased);
  newView_->SetAlpha(255);
  if (zoom != 0) {
    // Zoom changes only the new view's width; the old view is transparent from the first step.
    oldView_->SetAlpha(0);
    newView_->SetWidth(static_cast<int32_t>(homeWidth_ * eased));
    return;
  }
  oldView_->SetAlpha(static_cast<uint8_t>(255 - static_cast<int32_t>(255 * eased)));
  newView_->SetX(static_cast<int32_t>(fromX_ + (toX_ - fromX_) * eased));
  newView_->SetY(static_cast<int32_t>(fromY_ + (toY_ - fromY_) * eased));
}

void CFadeImage::OnFinish(uint32_t targetId) {
  if (targetId != 1) return CWidget::OnFinish(targetId);
  newView_->SetAlpha(255);
  oldView_->SetAlpha(0);
  running_ = 0;
  newView_->SetImageVisible(true);
  oldView_->SetImageVisible(false);
  if (zoom != 0) {
    newView_->SetWidth(homeWidth_);
  } else {
    newView_->SetX(homeX_);
    newView_->SetY(homeY_);
  }
}

void CFadeImage::OnWidthChanged() {
  CElement* element = GetElement();
  if (element == nullptr || newView_ == nullptr) return;
  // Padding counts on both sides, so width 300 with paddingX 10 leaves 280 for the client and both
  // views.
  const int32_t width = element->GetWidth() - 2 * frame.paddingX;
  Client()->SetWidth(width);
  newView_->SetWidth(width);
  oldView_->SetWidth(width);
}

void CFadeImage::OnHeightChanged() {
  CElement* element = GetElement();
  if (element == nullptr || newView_ == nullptr) return;
  const int32_t height = element->GetHeight() - 2 * frame.paddingY;
  Client()->SetHeight(height);
  newView_->SetHeight(height);
  oldView_->SetHeight(height);
}

void CFadeImage::OnClick(int32_t, int32_t, uint32_t, CElement*) {
  if (!Inactive()) Report(ITEM_EVENT_ACTIVATE);
}

void CFadeImage::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (Inactive() || hovered != 0) return;
  CWidget::OnPointerOver(x, y, buttons, hit);
  UpdateVisualState();
}

void CFadeImage::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (Inactive()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateVisualState();
}

void CFadeImage::SetState(int32_t state) {
  CWidget::SetState(state);
  if (state != WIDGET_STATE_HIDDEN) UpdateVisualState();
}

void CFadeImage::UpdateVisualState() {
  CWidget::UpdateVisualState();
  // Runs after the base class so that slot 0's picture is the last one put into the new view.
  if (GetState() != WIDGET_STATE_DISABLED && hovered == 0 && imageSlots[0].id != 0)
    ShowImage(*newView_, imageSlots[0].package, imageSlots[0].id);
}

}  // namespace gui::widgets
