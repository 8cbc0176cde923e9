#include "gui/widgets/SlidePanelContainer.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/ContainerFocus.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/FocusedElement.h"

namespace gui::widgets {

CSlidePanelContainer::CSlidePanelContainer(CElement* parent) : CWidget(parent) {
  body_ = new CElement(Client());
  body_->SetVisible(false);
  stack_ = new CStackLayout(STACK_HORIZONTAL, 0, 0);
  body_->SetLayout(stack_);
  stack_->Release();  // the body holds it
  CElement* element = GetElement();
  element->SetReceivesPointer(true);
  element->SetVisible(true);
  OnWidthChanged();
  OnHeightChanged();
}

void CSlidePanelContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  bool showImage = false;
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_WIDGET_PARAM_FIRST) {
      if (parameters[0] == 0) {
        stack_->SetOrientation(STACK_VERTICAL);
        stack_->SetStartOffset(ScaleY(parameters[6]));
        stack_->SetSpacing(ScaleY(parameters[7]));
      } else if (parameters[0] == 1) {
        stack_->SetOrientation(STACK_HORIZONTAL);
        stack_->SetStartOffset(ScaleX(parameters[6]));
        stack_->SetSpacing(ScaleX(parameters[7]));
      }
    } else if (a->id == ATTR_IMAGE_NAME || a->id == ATTR_IMAGE_ID) {
      showImage = true;
    }
  }
  // The picture belongs on the body, which is what slides in.
  if (showImage) {
    GetElement()->SetImageVisible(false);
    if (const auto& key = imageFileKeys[VISUAL_NORMAL]) {
      ShowImage(*body_, *key, 0);
    } else if (imageSlots[0].id != 0) {
      ShowImage(*body_, imageSlots[0].package, imageSlots[0].id);
    }
  }
  stack_->Layout(body_);
}

void CSlidePanelContainer::RegisterChildren(bool enabled) {
  for (CElement* c = body_->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
    CApplication::Instance().AddFocusTarget(c, enabled);
}

void CSlidePanelContainer::Slide(bool in) {
  CElement* element = GetElement();
  const int32_t outX = homeX_ + element->GetWidth();
  fromX_ = in ? outX : homeX_;
  toX_ = in ? homeX_ : outX;
  fromY_ = toY_ = homeY_;
  showing_ = in ? 1 : 0;
  sliding_ = 1;
  open_ = in ? 1 : 0;
  slide_.SetDuration(kSlideDuration);
  slide_.SetEasing(EaseInCubic);
  slide_.Start();
  RegisterChildren(in);
}

void CSlidePanelContainer::OnPointerOver(int32_t x, int32_t y, uint32_t, CElement*) {
  CElement* element = GetElement();
  if (sliding_ != 0 || open_ != 0) return;
  if (x < element->GetWidth() - kCorner || y > kCorner) return;
  if (homeUnset_ != 0) {
    homeX_ = element->GetX();
    homeY_ = element->GetY();
    homeUnset_ = 0;
  }
  Slide(true);
}

void CSlidePanelContainer::OnPointerLeave(int32_t x, int32_t, uint32_t, CElement*) {
  const int32_t screenX = x + GetElement()->GetAbsoluteX();
  if (sliding_ != 0 || open_ == 0 || screenX >= homeX_) return;
  Slide(false);
}

void CSlidePanelContainer::OnStep(uint32_t targetId, double eased) {
  if (targetId != kSlideTarget) return CWidget::OnStep(targetId, eased);
  CElement* element = GetElement();
  element->SetX(static_cast<int32_t>(fromX_ + (toX_ - fromX_) * eased));
  element->SetY(static_cast<int32_t>(fromY_ + (toY_ - fromY_) * eased));
  element->SetVisible(true);
  body_->SetVisible(true);
}

void CSlidePanelContainer::OnFinish(uint32_t targetId) {
  if (targetId != kSlideTarget) return CWidget::OnFinish(targetId);
  CElement* element = GetElement();
  element->SetX(homeX_);
  element->SetY(homeY_);
  sliding_ = 0;
  if (showing_ != 0) return;
  element->SetVisible(false);
  body_->SetVisible(false);
  for (IKeyListener* listener : CApplication::Instance().keyListeners)
    if (listener != nullptr) listener->EnsureFocus();
}

bool CSlidePanelContainer::OnKey(uint64_t code) {
  if (code != KEYCODE_UP && code != KEYCODE_DOWN) return false;
  return MoveFocus(GetElement()->GetActiveChild(), *body_,
                   code == KEYCODE_UP ? WALK_BACKWARD : WALK_FORWARD, false);
}

void CSlidePanelContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  switch (code) {
    case MSG_NAV_UP:
      OnKey(KEYCODE_UP);
      return;
    case MSG_NAV_DOWN:
      OnKey(KEYCODE_DOWN);
      return;
    case NOTIFY_FOCUS_IN:
      element->SetActiveChild(gFocusedElement);
      SetFocusedElement(element);
      element->SendToAncestor(code);
      return;
    default:
      element->SendToAncestor(code);
      return;
  }
}

void CSlidePanelContainer::OnWidthChanged() {
  CElement* element = GetElement();
  if (element == nullptr || body_ == nullptr) return;
  Client()->SetWidth(element->GetWidth() - 2 * frame.paddingX);
  body_->SetWidth(Client()->GetWidth());
}

void CSlidePanelContainer::OnHeightChanged() {
  CElement* element = GetElement();
  if (element == nullptr || body_ == nullptr) return;
  Client()->SetHeight(element->GetHeight() - 2 * frame.paddingY);
  body_->SetHeight(Client()->GetHeight());
}

}  // namespace gui::widgets
