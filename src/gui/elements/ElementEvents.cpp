// What an element answers: the pointer hit test, events passed to its controller, messages
// between elements and controllers, the order of focus targets and the highlight.
#include "gui/elements/Controller.h"
#include "gui/elements/Element.h"

namespace gui {

CElement* CElement::HitTest(int32_t x, int32_t y, uint8_t flags) {
  if (!visible_) return nullptr;
  if (!clipChildren_ || ContainsPoint(x, y)) {
    for (CElement* child = lastChild_; child != nullptr; child = child->previousSibling_) {
      CElement* hit = child->HitTest(x, y, flags);
      if (hit != nullptr && (flags == 0 || hit->receivesPointer_)) return hit;
    }
  }
  return ContainsPoint(x, y) ? this : nullptr;
}

bool CElement::OnKey(uint64_t code) { return controller_ != nullptr && controller_->OnKey(code); }

void CElement::OnFocusIn() {
  if (controller_ != nullptr) controller_->OnFocusIn();
}

void CElement::OnFocusOut() {
  if (controller_ != nullptr) controller_->OnFocusOut();
}

void CElement::OnTimer(uint64_t argument) {
  if (controller_ != nullptr) controller_->OnTimer(argument);
}

// Events that go to the parent when there is no controller to take them.
void CElement::OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) {
    controller_->OnPointerDown(x, y, buttons, hit);
  } else if (parent_ != nullptr) {
    parent_->OnPointerDown(x, y, buttons, hit);
  }
}

void CElement::OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) {
    controller_->OnPointerUp(x, y, buttons, hit);
  } else if (parent_ != nullptr) {
    parent_->OnPointerUp(x, y, buttons, hit);
  }
}

void CElement::OnReleaseOutside(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) {
    controller_->OnReleaseOutside(x, y, buttons, hit);
  } else if (parent_ != nullptr) {
    parent_->OnReleaseOutside(x, y, buttons, hit);
  }
}

void CElement::OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) {
    controller_->OnPointerOver(x, y, buttons, hit);
  } else if (parent_ != nullptr) {
    parent_->OnPointerOver(x, y, buttons, hit);
  }
}

void CElement::OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) {
    controller_->OnPointerLeave(x, y, buttons, hit);
  } else if (parent_ != nullptr) {
    parent_->OnPointerLeave(x, y, buttons, hit);
  }
}

// Events only the element's own controller takes.
void CElement::OnClick(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) controller_->OnClick(x, y, buttons, hit);
}

void CElement::OnMiddleDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) controller_->OnMiddleDown(x, y, buttons, hit);
}

void CElement::OnPointerDrag(int32_t x, int32_t y, uint32_t buttons, CElement* hit) {
  if (controller_ != nullptr) controller_->OnPointerDrag(x, y, buttons, hit);
}

void CElement::SendMessage(uint32_t code, uint64_t a, uint64_t b) {
  if (controller_ != nullptr) controller_->OnMessage(code, a, b);
}

// Messages up or down the tree carry only their code.
void CElement::SendToAncestor(uint32_t code) {
  for (CElement* e = parent_; e != nullptr; e = e->parent_) {
    if (e->controller_ != nullptr) {
      e->SendMessage(code, 0, 0);
      return;
    }
  }
}

void CElement::Broadcast(uint32_t code) {
  SendMessage(code, 0, 0);
  for (CElement* child = firstChild_; child != nullptr; child = child->nextSibling_) {
    child->Broadcast(code);
  }
}

namespace {

bool IsFocusTarget(const CElement& e) {
  return e.GetController() != nullptr && e.GetFocusable() && e.GetVisible() && e.GetEnabled();
}

}  // namespace

CElement* CElement::NextFocusable(CElement* start) {
  for (CElement* p = start; p != nullptr; p = p->nextSibling_) {
    if (!p->visible_) continue;
    if (IsFocusTarget(*p)) return p;
    if (CElement* r = NextFocusable(p->activeChild_)) return r;
    if (CElement* r = NextFocusable(p->firstChild_)) return r;
  }
  return nullptr;
}

CElement* CElement::PreviousFocusable(CElement* start) {
  for (CElement* p = start; p != nullptr; p = p->previousSibling_) {
    if (!p->visible_) continue;
    if (IsFocusTarget(*p)) return p;
    if (CElement* r = PreviousFocusable(p->activeChild_)) return r;
    if (CElement* r = PreviousFocusable(p->lastChild_)) return r;
  }
  return nullptr;
}

void CElement::UpdateHighlight() {
  if (!tracksHighlight_) return;
  if (CElement* old = highlightedElement_) {
    old->highlighted_ = false;
    highlightedElement_ = nullptr;
    if (old->controller_ != nullptr) old->controller_->OnHighlightChanged();
  }
  if (activeChild_ == nullptr) return;
  CElement* last = activeChild_;
  // A chain that comes back on itself ends at the element where it does.
  for (int32_t guard = 0; last->activeChild_ != nullptr && guard < 1000; ++guard) {
    last = last->activeChild_;
  }
  highlightedElement_ = last;
  last->highlighted_ = true;
  if (last->controller_ != nullptr) last->controller_->OnHighlightChanged();
}

}  // namespace gui
