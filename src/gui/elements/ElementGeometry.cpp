// Where an element lies: its position and size setters, the absolute position along the tree,
// alignment in the parent, automatic visibility in the clipping ancestor, and bounds queries.
#include <cmath>

#include "gui/elements/Controller.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"

namespace gui {

void CElement::RefreshAbsoluteX() {
  absoluteX_ = positionOrigin_ != nullptr ? positionOrigin_->absoluteX_ + x_ : x_;
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    child->RefreshAbsoluteX();
  }
  if (dirty_ && !CullIfOffscreen()) RequestRender();
}

void CElement::RefreshAbsoluteY() {
  absoluteY_ = positionOrigin_ != nullptr ? positionOrigin_->absoluteY_ + y_ : y_;
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    child->RefreshAbsoluteY();
  }
  if (dirty_ && !CullIfOffscreen()) RequestRender();
}

void CElement::SetX(int32_t x) {
  const bool changed = x != x_;
  const int32_t absolute = positionOrigin_ != nullptr ? positionOrigin_->absoluteX_ + x : x;
  // Setting the same place again repaints nothing: animations and layouts do it every pass. A
  // new position origin moves the element and its subtree although x itself stays.
  const bool moved = changed || absolute != absoluteX_;
  if (moved) Invalidate();
  x_ = x;
  absoluteX_ = absolute;
  if (moved) {
    Invalidate();
    for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
      child->RefreshAbsoluteX();
    }
    InvalidateLayeredAncestors(parent_);
  }
  NotifyListeners(ELEMENT_EVENT_X_CHANGED);
  if (controller_ != nullptr) controller_->OnXChanged();
  if (changed && parent_ != nullptr) parent_->UpdateSize(!excludeFromLayout_);
}

void CElement::SetY(int32_t y) {
  const bool changed = y != y_;
  const int32_t absolute = positionOrigin_ != nullptr ? positionOrigin_->absoluteY_ + y : y;
  // Setting the same place again repaints nothing: animations and layouts do it every pass. A
  // new position origin moves the element and its subtree although y itself stays.
  const bool moved = changed || absolute != absoluteY_;
  if (moved) Invalidate();
  y_ = y;
  absoluteY_ = absolute;
  if (moved) {
    Invalidate();
    for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
      child->RefreshAbsoluteY();
    }
    InvalidateLayeredAncestors(parent_);
  }
  NotifyListeners(ELEMENT_EVENT_Y_CHANGED);
  if (controller_ != nullptr) controller_->OnYChanged();
  if (changed && parent_ != nullptr) parent_->UpdateSize(!excludeFromLayout_);
}

void CElement::SetWidth(int32_t width) {
  const bool changed = width != width_;
  if (changed) Invalidate();
  width_ = width;
  if (layout_ != nullptr) layout_->Layout(this);
  if (parent_ != nullptr) parent_->Relayout();
  // The same size keeps its picture: only a new size needs a new surface and a redraw.
  if (changed) FreeCacheSurface();
  ApplyAlignment();
  if (changed) RequestRender();
  NotifyListeners(ELEMENT_EVENT_WIDTH_CHANGED);
  if (controller_ != nullptr) controller_->OnWidthChanged();
  if (changed && parent_ != nullptr) parent_->UpdateSize(!excludeFromLayout_);
  if (autoEnsureVisible_) EnsureVisible();
}

void CElement::SetHeight(int32_t height) {
  const bool changed = height != height_;
  if (changed) Invalidate();
  height_ = height;
  if (layout_ != nullptr) layout_->Layout(this);
  if (parent_ != nullptr) parent_->Relayout();
  // The same size keeps its picture: only a new size needs a new surface and a redraw.
  if (changed) FreeCacheSurface();
  ApplyAlignment();
  if (changed) RequestRender();
  NotifyListeners(ELEMENT_EVENT_HEIGHT_CHANGED);
  if (controller_ != nullptr) controller_->OnHeightChanged();
  if (changed && parent_ != nullptr) parent_->UpdateSize(!excludeFromLayout_);
  if (autoEnsureVisible_) EnsureVisible();
}

namespace {

// The position that an alignment gives on one axis, or none to leave it.
bool AlignedPosition(int32_t alignment, int32_t space, int32_t size, int32_t margin,
                     int32_t& position) {
  switch (alignment) {
    case ELEMENT_ALIGN_START:
      position = margin;
      return true;
    case ELEMENT_ALIGN_CENTRE:
      position = (space - size) / 2;
      return true;
    case ELEMENT_ALIGN_END:
      position = space - margin - size;
      return true;
    default:
      return false;
  }
}

}  // namespace

void CElement::ApplyAlignment() {
  if (parent_ != nullptr) {
    int32_t position = 0;
    if (AlignedPosition(horizontalAlignment_, parent_->width_, width_, alignMarginX_, position)) {
      SetX(position);
    }
    if (AlignedPosition(verticalAlignment_, parent_->height_, height_, alignMarginY_, position)) {
      SetY(position);
    }
  }
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    child->ApplyAlignment();
  }
}

void CElement::EnsureVisible() {
  CElement* ancestor = GetClippingAncestor();
  if (ancestor == nullptr) return;
  const canvas::Rect a = ancestor->GetBounds();
  const canvas::Rect b = GetBounds();
  if (!a.IsEmpty() && !b.IsEmpty() && a.left <= b.left && a.top <= b.top && b.right <= a.right &&
      b.bottom <= a.bottom) {
    return;
  }
  const float dx = a.left > b.left ? a.left - b.left : (a.right < b.right ? a.right - b.right : 0);
  const float dy = a.top > b.top ? a.top - b.top : (a.bottom < b.bottom ? a.bottom - b.bottom : 0);
  SetX(x_ + static_cast<int32_t>(dx));
  SetY(y_ + static_cast<int32_t>(dy));
}

canvas::Rect CElement::GetBounds() const {
  return {static_cast<float>(absoluteX_), static_cast<float>(absoluteY_),
          static_cast<float>(absoluteX_ + width_), static_cast<float>(absoluteY_ + height_)};
}

bool CElement::ContainsPoint(int32_t x, int32_t y) const {
  return absoluteX_ <= x && x < absoluteX_ + width_ && absoluteY_ <= y && y < absoluteY_ + height_;
}

bool CElement::IntersectsScreen() const {
  const CElement* root = CDisplay::Instance().Root();
  return root != nullptr && GetBounds().Intersects(root->GetBounds());
}

uint32_t CElement::GetEffectiveAlpha() const {
  uint32_t alpha = alpha_;
  for (const CElement* e = parent_; e != nullptr; e = e->parent_) alpha = alpha * e->alpha_ / 255;
  return alpha;
}

CElement* CElement::GetClippingAncestor() const {
  for (CElement* e = parent_; e != nullptr; e = e->parent_) {
    if (e->clipChildren_) return e;
  }
  return CDisplay::Instance().Root();
}

}  // namespace gui
