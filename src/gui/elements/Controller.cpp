#include "gui/elements/Controller.h"

#include "gui/elements/Element.h"

namespace gui {

void CController::Release() {
  if (--refCount_ == 0) delete this;
}

// The element is forgotten as it detaches, so that nothing reaches it once it is gone.
void CController::SetElement(CElement* element) {
  if (element != nullptr || element_ == nullptr) {
    element_ = element;
    return;
  }
  element_ = nullptr;
  Release();
}

void CController::Paint(CCacheSurface&) {}

bool CController::OnKey(uint64_t) { return false; }

CElement* CController::Parent() const {
  return element_ == nullptr ? nullptr : element_->GetParent();
}

// Pointer events this controller does not take go on to the parent element unchanged.
void CController::OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (CElement* parent = Parent()) parent->OnPointerDown(x, y, buttons, hit);
}

void CController::OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (CElement* parent = Parent()) parent->OnPointerUp(x, y, buttons, hit);
}

void CController::OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (CElement* parent = Parent()) parent->OnClick(x, y, buttons, hit);
}

void CController::OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (CElement* parent = Parent()) parent->OnReleaseOutside(x, y, buttons, hit);
}

void CController::OnMiddleDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (CElement* parent = Parent()) parent->OnMiddleDown(x, y, buttons, hit);
}

void CController::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (CElement* parent = Parent()) parent->OnPointerOver(x, y, buttons, hit);
}

void CController::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (CElement* parent = Parent()) parent->OnPointerLeave(x, y, buttons, hit);
}

}  // namespace gui
