#include "gui/input/PointerController.h"

#include <cstdlib>

#include "gui/elements/Element.h"

namespace gui {

namespace {

CPointerController* gInstance = nullptr;

int32_t RelativeX(const CElement& e, uint32_t x) {
  return static_cast<int32_t>(x) - e.GetAbsoluteX();
}
int32_t RelativeY(const CElement& e, uint32_t y) {
  return static_cast<int32_t>(y) - e.GetAbsoluteY();
}

// The low byte of the flags asks the hit test for elements that take the pointer.
constexpr uint8_t kHitPointerTargets = 1;

}  // namespace

CPointerController& CPointerController::Instance() {
  if (gInstance == nullptr) gInstance = new CPointerController();
  return *gInstance;
}

void CPointerController::Reset() {
  delete gInstance;
  gInstance = new CPointerController();
}

CPointerController::CPointerController() {
  rootStack_.reserve(2);
  CApplication& app = CApplication::Instance();
  for (size_t i = 0; i < app.pointerListeners.size(); ++i) {
    if (app.pointerListeners[i] != nullptr) continue;
    app.pointerListeners[i] = this;
    listenerIndex_ = static_cast<int32_t>(i);
    break;
  }
  app.pressPoint = &press_;
  focus_ = new CFocusDispatcher();
  CElement::AddGoneObserver(&ElementGone);
}

CPointerController::~CPointerController() {
  CElement::RemoveGoneObserver(&ElementGone);
  CApplication& app = CApplication::Instance();
  if (app.pressPoint == &press_) app.pressPoint = nullptr;
  if (listenerIndex_ >= 0 && app.pointerListeners[static_cast<size_t>(listenerIndex_)] == this)
    app.pointerListeners[static_cast<size_t>(listenerIndex_)] = nullptr;
  delete focus_;
}

// Whoever keeps a plain pointer to an element that is going lets go of it.
void CPointerController::ElementGone(const CElement* element) {
  CPointerController* self = gInstance;
  if (self == nullptr) return;
  if (self->root_ == element) self->root_ = nullptr;
  if (self->captured_ == element) self->captured_ = nullptr;
  if (self->hovered_ == element) self->hovered_ = nullptr;
  if (self->pressed_ == element) self->pressed_ = nullptr;
  if (self->under_ == element) self->under_ = nullptr;
  for (CElement*& saved : self->rootStack_)
    if (saved == element) saved = nullptr;
  self->focus_->Forget(element);
}

void CPointerController::PushRoot(CElement* root) {
  rootStack_.push_back(root_);
  root_ = root;
}

CElement* CPointerController::Hit(uint32_t x, uint32_t y) const {
  return root_->HitTest(static_cast<int32_t>(x), static_cast<int32_t>(y), kHitPointerTargets);
}

void CPointerController::OnPointerMove(uint32_t x, uint32_t y, uint32_t flags) {
  if (root_ != nullptr) {
    CElement* hit = Hit(x, y);
    if (hovered_ != nullptr && hit != hovered_) {
      CElement* left = hovered_;
      hovered_ = nullptr;
      left->OnPointerLeave(RelativeX(*left, x), RelativeY(*left, y), flags, left);
    }
    if (captured_ != nullptr) {
      captured_->OnPointerDrag(RelativeX(*captured_, x), RelativeY(*captured_, y), flags, hit);
    } else if (hit != nullptr) {
      hovered_ = hit;
      hit->OnPointerOver(RelativeX(*hit, x), RelativeY(*hit, y), flags, hit);
    }
  }
  press_ = {-1, -1};
}

void CPointerController::OnLeftDown(uint32_t x, uint32_t y, uint32_t flags) {
  if (root_ == nullptr) return;
  CElement* hit = Hit(x, y);
  if (hit == nullptr) return;
  captured_ = hit;
  press_ = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
  hit->OnPointerDown(RelativeX(*hit, x), RelativeY(*hit, y), flags, hit);
}

void CPointerController::OnLeftUp(uint32_t x, uint32_t y, uint32_t flags) {
  const PressPoint press = press_;
  press_ = {-1, -1};
  if (root_ == nullptr || captured_ == nullptr) return;
  // Each handler below may destroy elements; those are watched and forgotten when they go.
  under_ = Hit(x, y);
  pressed_ = captured_;
  captured_ = nullptr;
  CElement* focused = focus_->FocusedElement();
  if (focused != nullptr && focused != pressed_) {
    // Without an element under the pointer the focused element is its own reference point.
    const CElement& origin = under_ != nullptr ? *under_ : *focused;
    focused->OnReleaseOutside(RelativeX(origin, x), RelativeY(origin, y), flags, under_);
  }
  if (pressed_ != nullptr)
    pressed_->OnPointerUp(RelativeX(*pressed_, x), RelativeY(*pressed_, y), flags, under_);
  // No press point (a move came in between, or no press at all) means no click.
  const bool click = press.x >= 0 && press.y >= 0 &&
                     std::abs(static_cast<int32_t>(x) - press.x) <= CLICK_SLOP &&
                     std::abs(static_cast<int32_t>(y) - press.y) <= CLICK_SLOP;
  if (click && pressed_ != nullptr) {
    focused = focus_->FocusedElement();
    if (focused != nullptr && focused != pressed_) focus_->SetFocus(pressed_);
    if (pressed_ != nullptr)
      pressed_->OnClick(RelativeX(*pressed_, x), RelativeY(*pressed_, y), flags, under_);
  }
  pressed_ = under_ = nullptr;
}

void CPointerController::OnRightDown(uint32_t x, uint32_t y, uint32_t flags) {
  if (root_ == nullptr) return;
  CElement* hit = Hit(x, y);
  if (hit == nullptr) return;
  captured_ = hit;
  hit->OnRightDown(RelativeX(*hit, x), RelativeY(*hit, y), flags, hit);
}

void CPointerController::OnRightUp(uint32_t x, uint32_t y, uint32_t flags) {
  if (root_ == nullptr) return;
  CElement* hit = Hit(x, y);
  if (hit == nullptr) return;
  captured_ = nullptr;
  hit->OnRightUp(RelativeX(*hit, x), RelativeY(*hit, y), flags, hit);
}

void CPointerController::OnMiddleButton(uint32_t x, uint32_t y, uint32_t flags) {
  if (root_ == nullptr) return;
  if (CElement* hit = Hit(x, y))
    hit->OnMiddleDown(RelativeX(*hit, x), RelativeY(*hit, y), flags, hit);
}

void CPointerController::ExtraButton(uint32_t x, uint32_t y, uint32_t flags, int32_t which) {
  if (root_ == nullptr) return;
  CElement* hit = Hit(x, y);
  if (hit == nullptr) return;
  captured_ = hit;
  const int32_t rx = RelativeX(*hit, x), ry = RelativeY(*hit, y);
  if (which == 1) hit->OnExtraButton1(rx, ry, flags, hit);
  if (which == 2) hit->OnExtraButton2(rx, ry, flags, hit);
  if (which == 3) hit->OnExtraButton3(rx, ry, flags, hit);
}

void CPointerController::OnExtraButton1(uint32_t x, uint32_t y, uint32_t flags) {
  ExtraButton(x, y, flags, 1);
}
void CPointerController::OnExtraButton2(uint32_t x, uint32_t y, uint32_t flags) {
  ExtraButton(x, y, flags, 2);
}
void CPointerController::OnExtraButton3(uint32_t x, uint32_t y, uint32_t flags) {
  ExtraButton(x, y, flags, 3);
}

}  // namespace gui
