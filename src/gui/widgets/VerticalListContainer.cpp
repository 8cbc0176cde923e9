#include "gui/widgets/VerticalListContainer.h"

#include <algorithm>
#include <optional>

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/Messages.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/DesignScale.h"
#include "gui/widgets/FocusedElement.h"
#include "gui/widgets/ListViewport.h"
#include "gui/widgets/ScrollView.h"
#include "gui/widgets/WidgetMessages.h"

namespace gui::widgets {

namespace {

int32_t Bottom(const CElement& e) { return e.GetAbsoluteY() + e.GetHeight(); }

// The margin kept between a scrolled-in child and the edge: the spacing, scaled like the move.
int32_t Margin(const CWidget& list, bool vertical) {
  return vertical ? ScaleY(list.parameters[7]) : ScaleX(list.parameters[7]);
}

CElement* FirstVisible(CElement& content) {
  for (CElement* c = content.GetFirstChild(); c != nullptr; c = c->GetNextSibling())
    if (c->GetVisible()) return c;
  return nullptr;
}

CElement* LastVisible(CElement& content) {
  for (CElement* c = content.GetLastChild(); c != nullptr; c = c->GetPreviousSibling())
    if (c->GetVisible()) return c;
  return nullptr;
}

void Focus(CElement* element) {
  if (element != nullptr) CApplication::Instance().SetFocus(element);
}

}  // namespace

CVerticalListContainer::CVerticalListContainer(CElement* parent) : CWidget(parent) {
  SetClassId(kVerticalListContainerClass);
  view_ = new CScrollView(Client(), SCROLL_VERTICAL);
  content_ = new CElement(view_->Viewport());
  view_->SetContent(content_);
  content_->SetAutoSize(false);
  content_->SetAutoHeight(true);
  stack_ = new CStackLayout(STACK_VERTICAL, 0, 0);
  content_->SetLayout(stack_);
  stack_->Release();  // the content holds it
  view_->Release();   // the viewport holds it
  OnWidthChanged();
  OnHeightChanged();
}

void CVerticalListContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  stack_->SetStartOffset(ScaleX(parameters[6]));
  stack_->SetSpacing(ScaleX(parameters[7]));
  stack_->Layout(content_);
}

bool CVerticalListContainer::Inside(const CElement& e) const {
  for (const CElement* p = e.GetParent(); p != nullptr; p = p->GetParent())
    if (p == content_) return true;
  return false;
}

// Up and Down from the child that last reported the focus; past either end, Home or End.
bool CVerticalListContainer::Step(bool down) {
  CElement* active = GetElement()->GetActiveChild();
  if (active == nullptr) return false;
  CElement* target = down ? CElement::NextFocusable(active->GetNextSibling())
                          : CElement::PreviousFocusable(active->GetPreviousSibling());
  if (target == nullptr) {
    OnKey(down ? KEYCODE_END : KEYCODE_HOME);
    return true;
  }
  const CElement* client = Client();
  if (Inside(*target)) {
    if (!down && target->GetAbsoluteY() < client->GetAbsoluteY()) {
      ScrollChildIntoView(content_, target, Client(), Margin(*this, true), SCROLL_AXIS_VERTICAL,
                          SCROLL_ALIGN_START);
    } else if (down && Bottom(*target) > Bottom(*client)) {
      ScrollChildIntoView(content_, target, Client(), Margin(*this, true), SCROLL_AXIS_VERTICAL,
                          SCROLL_ALIGN_END);
    }
  }
  Focus(target);
  // After Up the ancestors are offered the key as well.
  return down;
}

// Home and End: the first (last) visible child scrolled in when the list is taller than its
// client, and the focus on the first (last) focusable one. The screen's "show the last" only
// lets the child announce itself.
void CVerticalListContainer::ToEnd(bool home, bool focus) {
  CElement* end = home ? FirstVisible(*content_) : LastVisible(*content_);
  if (end == nullptr) return;
  if (content_->GetHeight() > Client()->GetHeight()) {
    ScrollChildIntoView(content_, end, Client(), Margin(*this, false), SCROLL_AXIS_VERTICAL,
                        home ? SCROLL_ALIGN_START : SCROLL_ALIGN_END);
  }
  CElement* target = home ? CElement::NextFocusable(end) : CElement::PreviousFocusable(end);
  if (target == nullptr) return;
  if (focus) {
    Focus(target);
  } else if (CController* c = target->GetController()) {
    c->OnFocusIn();
    c->OnFocusOut();
  }
}

void CVerticalListContainer::FocusFirstInside(int32_t top, int32_t bottom) {
  for (CElement* c = content_->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    if (c->GetAbsoluteY() <= top || c->GetAbsoluteY() >= bottom) continue;
    if (CElement* target = CElement::NextFocusable(c)) {
      Focus(target);
      return;
    }
  }
}

void CVerticalListContainer::PageUp() {
  const CElement* frame = GetElement();
  if (content_->GetHeight() < frame->GetHeight()) return;
  const int32_t top = frame->GetAbsoluteY();
  int32_t step = frame->GetHeight();
  for (CElement* c = content_->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    if (c->GetAbsoluteY() >= top) break;
    if (Bottom(*c) > top) {  // cut by the top edge
      step = frame->GetHeight() - (Bottom(*c) - top);
      break;
    }
  }
  int32_t d = -content_->GetY();
  if (d == 0) return;
  d = std::min(step, d);
  content_->SetY(content_->GetY() + d);
  if (d == 0) return;
  FocusFirstInside(top, top + frame->GetHeight());
}

void CVerticalListContainer::PageDown() {
  const CElement* frame = GetElement();
  if (content_->GetHeight() < frame->GetHeight()) return;
  const int32_t top = frame->GetAbsoluteY();
  const int32_t bottom = top + frame->GetHeight();
  int32_t step = frame->GetHeight();
  for (CElement* c = content_->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
    if (c->GetAbsoluteY() <= bottom) {
      if (Bottom(*c) > bottom) {  // cut by the bottom edge
        step = c->GetAbsoluteY() - top;
        break;
      }
      continue;
    }
    break;
  }
  const int32_t rest = content_->GetHeight() - step + content_->GetY();
  if (rest < 1) return;
  if (rest <= step) step = content_->GetHeight() + content_->GetY() - frame->GetHeight();
  content_->SetY(content_->GetY() - step);
  if (step == 0) return;
  FocusFirstInside(top, bottom);
}

bool CVerticalListContainer::OnKey(uint64_t code) {
  switch (code) {
    case KEYCODE_UP:
      return Step(false);
    case KEYCODE_DOWN:
      return Step(true);
    case KEYCODE_PAGE_UP:
      PageUp();
      return true;
    case KEYCODE_PAGE_DOWN:
      PageDown();
      return true;
    case KEYCODE_HOME:
      ToEnd(true, true);
      return true;
    case KEYCODE_END:
      ToEnd(false, true);
      return true;
    case KEYCODE_SHOW_LAST:
      ToEnd(false, false);
      return true;
    default:
      return false;
  }
}

void CVerticalListContainer::ScrollToFocus() {
  CElement* focused = gFocusedElement;
  if (focused == nullptr || !Inside(*focused)) return;
  const CElement* client = Client();
  if (Bottom(*focused) > Bottom(*client)) {
    ScrollChildIntoViewNow(content_, focused, Client(), Margin(*this, true), SCROLL_ALIGN_END);
  } else if (focused->GetAbsoluteY() < client->GetAbsoluteY()) {
    ScrollChildIntoViewNow(content_, focused, Client(), Margin(*this, true), SCROLL_ALIGN_START);
  }
}

void CVerticalListContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  if (std::optional<int32_t> key = VerticalNavigationKey(code)) {
    OnKey(*key);
    return;
  }
  switch (code) {
    case MSG_RELINK_FOCUS_CHAIN: {
      if (CElement* parent = element->GetParent()) {
        if (CLayout* layout = parent->GetLayout()) {
          layout->LinkFocusChain(parent);
          element->SendToAncestor(code);
        }
      }
      element->MarkDirty();
      return;
    }
    case MSG_SCROLL_TO_FOCUS:
      ScrollToFocus();
      return;
    case NOTIFY_FOCUS_IN:
      element->SetActiveChild(gFocusedElement);
      SetFocusedElement(element);
      element->SendToAncestor(code);
      element->UpdateHighlight();
      return;
    case NOTIFY_FOCUS_OUT:
      return;
    default:
      element->SendToAncestor(code);
      return;
  }
}

void CVerticalListContainer::OnWidthChanged() {
  if (content_ != nullptr) FitListWidth(*this, *content_, *view_);
}

void CVerticalListContainer::OnHeightChanged() {
  if (content_ != nullptr) FitListHeight(*this, *content_, *view_);
}

}  // namespace gui::widgets
