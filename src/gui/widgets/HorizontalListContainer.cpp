#include "gui/widgets/HorizontalListContainer.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/FocusedElement.h"
#include "gui/widgets/ListViewport.h"
#include "gui/widgets/ScrollView.h"

namespace gui::widgets {

CHorizontalListContainer::CHorizontalListContainer(CElement* parent) : CWidget(parent) {
  SetClassId(kHorizontalListContainerClass);
  view_ = new CScrollView(Client(), SCROLL_HORIZONTAL);
  content_ = new CElement(view_->Viewport());
  content_->SetAutoSize(true);
  content_->SetAutoWidth(true);
  stack_ = new CStackLayout(STACK_HORIZONTAL, 0, 0);
  content_->SetLayout(stack_);
  stack_->Release();  // the content holds it
  view_->SetContent(content_);
  view_->Release();  // the viewport holds it
  OnWidthChanged();
  OnHeightChanged();
}

void CHorizontalListContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_ACTIVATE_ON_FOCUS) {
      if (auto b = a->Byte()) activateOnFocus = *b;
    } else if (a->id == ATTR_NO_WRAP) {
      if (auto b = a->Byte()) noWrap = *b;
    }
  }
  stack_->SetStartOffset(ScaleX(parameters[6]));
  stack_->SetSpacing(ScaleX(parameters[7]));
  margin_ = ScaleX(parameters[7]);
  stack_->Layout(content_);
  view_->UpdateScrollRange();
}

bool CHorizontalListContainer::Inside(const CElement& e) const {
  for (const CElement* p = e.GetParent(); p != nullptr; p = p->GetParent())
    if (p == content_) return true;
  return false;
}

void CHorizontalListContainer::ScrollTo(CElement* item, int32_t alignment) {
  ScrollChildIntoView(content_, item, Client(), margin_, SCROLL_AXIS_HORIZONTAL, alignment);
}

// The sideways step: the next item that can take the focus, wrapping unless told not to, then
// the scroll that brings it into sight.
bool CHorizontalListContainer::Step(FOCUS_WALK direction) {
  CElement* element = GetElement();
  const bool back = direction == WALK_BACKWARD;
  const FocusWalk walk = WalkFocus(element->GetActiveChild(), *content_, direction, noWrap == 0);
  if (walk.found == nullptr) {
    if (noWrap != 0 && back) element->SendToAncestor(MSG_NAV_LEFT);
    return false;
  }
  CElement* target = walk.found;
  if (Inside(*target)) {
    const CElement* client = Client();
    const bool leftOfView = target->GetAbsoluteX() < client->GetAbsoluteX();
    const bool rightOfView =
        target->GetAbsoluteX() + target->GetWidth() > client->GetAbsoluteX() + client->GetWidth();
    if (leftOfView && walk.wrapped != back) {
      ScrollTo(target, SCROLL_ALIGN_START);
    } else if (rightOfView && walk.wrapped == back) {
      ScrollTo(target, SCROLL_ALIGN_END);
    }
  }
  CApplication::Instance().SetFocus(target);
  if (activateOnFocus != 0) {
    if (CController* c = target->GetController()) c->OnKey(KEYCODE_ENTER);
  }
  return true;
}

bool CHorizontalListContainer::OnKey(uint64_t code) {
  switch (code) {
    case KEYCODE_LEFT:
    case KEYCODE_UP:
      return Step(WALK_BACKWARD);
    case KEYCODE_RIGHT:
    case KEYCODE_DOWN:
      return Step(WALK_FORWARD);
    case KEYCODE_HOME:
    case KEYCODE_END: {
      const bool home = code == KEYCODE_HOME;
      CElement* found = nullptr;
      if (!FindFocusTarget(home ? FOCUS_FIRST : FOCUS_LAST, &found) || found == nullptr)
        return false;
      CApplication::Instance().SetFocus(found);
      const CElement* client = Client();
      if (home) {
        CElement* first = content_->GetFirstChild();
        if (first != nullptr && first->GetAbsoluteX() < client->GetAbsoluteX())
          ScrollTo(first, SCROLL_ALIGN_START);
      } else if (Inside(*found) && found->GetAbsoluteX() + found->GetWidth() >
                                       client->GetAbsoluteX() + client->GetWidth()) {
        ScrollTo(found, SCROLL_ALIGN_END);
      }
      return true;
    }
    default:
      return false;
  }
}

void CHorizontalListContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  switch (code) {
    case MSG_NAV_LEFT:
      OnKey(KEYCODE_LEFT);
      return;
    case MSG_NAV_RIGHT:
      OnKey(KEYCODE_RIGHT);
      return;
    case NOTIFY_FOCUS_IN:
      element->SetActiveChild(gFocusedElement);
      SetFocusedElement(element);
      element->SendToAncestor(code);
      element->UpdateHighlight();
      return;
    default:
      element->SendToAncestor(code);
      return;
  }
}

void CHorizontalListContainer::OnWidthChanged() {
  if (content_ != nullptr) FitListWidth(*this, *content_, *view_);
}

void CHorizontalListContainer::OnHeightChanged() {
  if (content_ != nullptr) FitListHeight(*this, *content_, *view_);
}

}  // namespace gui::widgets
