// The tree, the properties, geometry propagation, listeners and layout of an element.
#include "gui/elements/Element.h"

#include <cstring>

#include "gui/elements/Controller.h"
#include "gui/elements/Display.h"
#include "gui/elements/TimerList.h"

namespace gui {

namespace {
constexpr int32_t kListenerGrowth = 100;
std::array<ElementGoneFunction, MAX_ELEMENT_GONE_OBSERVERS> gGoneObservers{};
}  // namespace

bool CElement::AddGoneObserver(ElementGoneFunction observer) {
  for (ElementGoneFunction& slot : gGoneObservers) {
    if (slot == observer) return true;
  }
  for (ElementGoneFunction& slot : gGoneObservers) {
    if (slot != nullptr) continue;
    slot = observer;
    return true;
  }
  return false;
}

void CElement::RemoveGoneObserver(ElementGoneFunction observer) {
  for (ElementGoneFunction& slot : gGoneObservers) {
    if (slot == observer) slot = nullptr;
  }
}

CElement::CElement(CElement* parent) {
  if (parent == nullptr) return;
  parent->AppendChild(this);
  foregroundColor_ = parent->foregroundColor_;
  --refCount_;  // the parent's reference is the only one
}

void CElement::Release() {
  if (--refCount_ == 0) delete this;
}

CElement::~CElement() {
  if (layout_ != nullptr) {
    CLayout* layout = layout_;
    layout_ = nullptr;
    layout->Release();
  }
  for (CElement* child = firstChild_; child != nullptr;) {
    CElement* next = child->nextSibling_;
    RemoveChild(child);
    child = next;
  }
  FreeCacheSurface();
  layerBitmap_.Reset();
  if (parent_ != nullptr) {
    ForgetInAncestors();
    parent_->Unlink(this);
    if (parent_->layout_ != nullptr) parent_->layout_->OnChildRemoved(parent_, this);
  }
  ForgetEverywhere();
  if (controller_ != nullptr) controller_->SetElement(nullptr);
  for (int32_t i = 0; listeners_ && i < listenerCapacity_; ++i) {
    if (listeners_.get()[i].listener != nullptr) listeners_.get()[i].listener->Release();
  }
}

void CElement::ForgetInAncestors() {
  for (CElement* e = parent_; e != nullptr; e = e->parent_) {
    if (e->activeChild_ == this) e->activeChild_ = nullptr;
    if (e->highlightedElement_ == this) e->highlightedElement_ = nullptr;
    if (e->childOrigin_ != this) continue;
    // The children placed from this element are placed from their parent again.
    e->childOrigin_ = nullptr;
    for (CElement* child = e->firstChild_; child != nullptr; child = child->nextSibling_) {
      if (child != this && child->positionOrigin_ == this) child->SetPositionOrigin(e);
    }
  }
}

void CElement::ForgetEverywhere() {
  CDisplay::Instance().Forget(this);
  CTimerList::Instance().Forget(this);
  for (ElementGoneFunction observer : gGoneObservers) {
    if (observer != nullptr) observer(this);
  }
}

void CElement::SetParent(CElement* parent) {
  parent_ = parent;
  if (parent != nullptr && parent->childOrigin_ != nullptr && positionOrigin_ == nullptr &&
      !ignoreChildOrigin_) {
    SetPositionOrigin(parent->childOrigin_);
  } else {
    SetPositionOrigin(parent);
  }
}

void CElement::SetController(CController* controller) {
  if (controller == controller_) return;
  CController* old = controller_;
  controller_ = controller;
  if (old != nullptr) old->SetElement(nullptr);
  if (controller != nullptr) controller->SetElement(this);
}

CElement* CElement::AppendChild(CElement* child) {
  LinkLast(child);
  child->SetParent(this);
  child->Retain();
  return child;
}

void CElement::AddToLayout(CElement* child) {
  if (layout_ != nullptr) layout_->OnChildAdded(this, child);
}

void CElement::LinkLast(CElement* child) {
  child->nextSibling_ = nullptr;
  child->previousSibling_ = lastChild_;
  if (lastChild_ != nullptr) {
    lastChild_->nextSibling_ = child;
  } else {
    firstChild_ = child;
  }
  lastChild_ = child;
}

void CElement::LinkFirst(CElement* child) {
  child->previousSibling_ = nullptr;
  child->nextSibling_ = firstChild_;
  if (firstChild_ != nullptr) {
    firstChild_->previousSibling_ = child;
  } else {
    lastChild_ = child;
  }
  firstChild_ = child;
}

void CElement::Unlink(CElement* child) {
  if (firstChild_ == child) firstChild_ = child->nextSibling_;
  if (lastChild_ == child) lastChild_ = child->previousSibling_;
  if (child->previousSibling_ != nullptr)
    child->previousSibling_->nextSibling_ = child->nextSibling_;
  if (child->nextSibling_ != nullptr)
    child->nextSibling_->previousSibling_ = child->previousSibling_;
}

// The area of the child is repainted, so that its picture leaves the screen with it.
void CElement::RemoveChild(CElement* child) {
  if (child->visible_) child->Invalidate();
  Unlink(child);
  child->ForgetInAncestors();
  child->SetParent(nullptr);
  if (layout_ != nullptr) layout_->OnChildRemoved(this, child);
  child->Release();
}

void CElement::RaiseChild(CElement* child) {
  if (lastChild_ == child) return;
  Unlink(child);
  LinkLast(child);
}

void CElement::BringToFront() {
  if (parent_ != nullptr) parent_->RaiseChild(this);
  NotifyListeners(ELEMENT_EVENT_BROUGHT_TO_FRONT);
}

void CElement::LowerChild(CElement* child) {
  if (firstChild_ == child) return;
  Unlink(child);
  LinkFirst(child);
}

void CElement::SendToBack() {
  if (parent_ != nullptr) parent_->LowerChild(this);
}

CElement* CElement::FindById(int32_t id) {
  if (id_ == id) return this;
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (CElement* found = child->FindById(id)) return found;
  }
  return nullptr;
}

// Listeners.

IElementListener* CElement::AddListener(IElementListener* listener, uint64_t mask) {
  if (listener == nullptr) return nullptr;
  int32_t row = -1;
  for (int32_t i = 0; listeners_ && i < listenerCapacity_; ++i) {
    if (listeners_.get()[i].listener == nullptr) {
      row = i;
      break;
    }
  }
  if (row < 0) {
    auto grown = platform::MakePoolArray<ListenerRow>(static_cast<size_t>(listenerCapacity_) +
                                                      kListenerGrowth);
    if (!grown) return nullptr;  // the listener is not added
    if (listeners_) {
      std::memcpy(grown.get(), listeners_.get(), sizeof(ListenerRow) * listenerCapacity_);
    }
    row = listenerCapacity_;
    listeners_ = std::move(grown);
    listenerCapacity_ += kListenerGrowth;
  }
  listeners_.get()[row] = {listener, mask};
  ++listenerCount_;
  listener->Retain();
  return listener;
}

void CElement::RemoveListener(IElementListener* listener) {
  for (int32_t i = 0; listeners_ && i < listenerCapacity_; ++i) {
    ListenerRow& row = listeners_.get()[i];
    if (row.listener != listener || listener == nullptr) continue;
    row = {};
    --listenerCount_;
    listener->Release();
    return;
  }
}

void CElement::NotifyListeners(uint32_t code) {
  int32_t seen = 0;
  for (int32_t i = 0; listeners_ && i < listenerCapacity_ && seen < listenerCount_; ++i) {
    const ListenerRow& row = listeners_.get()[i];
    if (row.listener == nullptr) continue;
    ++seen;
    if ((row.mask & code) != 0) row.listener->MarkPending();
  }
}

// Properties with effects.

void CElement::RequestRender() { CDisplay::Instance().RequestLayout(this); }

void CElement::SetFramePart(bool& field, bool on) {
  field = on;
  if (on) needsSurface_ = true;
  RequestRender();
}

void CElement::InvalidateLayeredAncestors(CElement* from) {
  for (CElement* e = from; e != nullptr; e = e->parent_) {
    if (e->layered_) e->InvalidateLayer();
  }
}

void CElement::SetRotation(int32_t degrees) {
  Invalidate();
  rotation_ = degrees;
  Invalidate();
  InvalidateLayeredAncestors(this);
}

void CElement::SetRotationPivotX(int32_t x) {
  Invalidate();
  pivotX_ = x;
  Invalidate();
}

void CElement::SetRotationPivotY(int32_t y) {
  Invalidate();
  pivotY_ = y;
  Invalidate();
}

void CElement::SetAlpha(uint8_t alpha) {
  alpha_ = alpha;
  Invalidate();
}

void CElement::SetBackgroundColor(uint32_t argb) {
  backgroundColor_ = argb;
  needsSurface_ = true;
  RequestRender();
}

void CElement::SetForegroundColor(uint32_t argb) {
  foregroundColor_ = argb;
  needsSurface_ = true;
  RequestRender();
}

void CElement::SetLayered(bool on) {
  layered_ = on;
  layerValid_ = false;
  Invalidate();
}

void CElement::SetClipChildren(bool on) {
  clipChildren_ = on;
  RequestRender();
}

void CElement::SetHorizontalAlignment(int32_t alignment) {
  horizontalAlignment_ = alignment;
  ApplyAlignment();
  RequestRender();
}

void CElement::SetVerticalAlignment(int32_t alignment) {
  verticalAlignment_ = alignment;
  ApplyAlignment();
  RequestRender();
}

// Hiding an element also repaints where it was: no redraw of its own would.
void CElement::SetVisible(bool on) {
  if (visible_ && !on) Invalidate();
  visible_ = on;
  RequestRender();
  if (layout_ != nullptr) layout_->Layout(this);
  if (parent_ != nullptr) parent_->Relayout();
}

void CElement::SetPositionOrigin(CElement* origin) {
  positionOrigin_ = origin;
  RequestRender();
  SetX(x_);
  SetY(y_);
}

void CElement::SetShadow(bool on) {
  Invalidate();
  shadow_ = on;
  Invalidate();
  InvalidateLayeredAncestors(parent_);
}

void CElement::SetShadowSize(int32_t size) {
  Invalidate();
  shadowSize_ = size;
  Invalidate();
  InvalidateLayeredAncestors(parent_);
}

void CElement::SetImageVisible(bool on) {
  imageVisible_ = on;
  if (on) needsSurface_ = true;
  MarkDirty();
}

void CElement::SetScale(float scale) {
  scale_ = scale;
  RequestRender();
}

void CElement::SetImage(const canvas::Bitmap* image) {
  image_ = (image != nullptr && !image->IsEmpty()) ? image : nullptr;
  imageWidth_ = image_ != nullptr ? image_->Width() : 0;
  imageHeight_ = image_ != nullptr ? image_->Height() : 0;
  MarkDirty();
}

void CElement::SetColorMatrix(const float (&matrix)[20]) {
  std::memcpy(colorMatrix_.data(), matrix, sizeof(matrix));
}

// Layout.

CLayout* CElement::SetLayout(CLayout* layout) {
  if (layout == nullptr) return layout_;
  if (layout_ != nullptr) layout_->Release();
  layout_ = layout;
  layout->Retain();
  layout->Layout(this);
  return layout_;
}

void CElement::Relayout() {
  if (layout_ != nullptr) layout_->Layout(this);
  NotifyListeners(ELEMENT_EVENT_RELAID_OUT);
}

void CElement::UpdateSize(bool relayout) {
  AutoSize();
  if (relayout) Relayout();
}

void CElement::AutoSize() {
  if (!autoSize_ && !autoWidth_ && !autoHeight_) return;
  int32_t right = 0;
  int32_t bottom = 0;
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    if (!child->visible_) continue;
    right = std::max(right, child->width_ + child->x_);
    bottom = std::max(bottom, child->height_ + child->y_);
  }
  // The width is compared without the paddings it is then given.
  if (right != width_ && (autoSize_ || autoWidth_)) {
    SetWidth(right + paddingLeft_ + paddingRight_);
  }
  if (bottom != height_ && (autoSize_ || autoHeight_)) SetHeight(bottom);
}

}  // namespace gui
