#include "gui/widgets/PageContainer.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/ContainerFocus.h"
#include "gui/widgets/FocusedElement.h"
#include "gui/widgets/KeyInputReady.h"

namespace gui::widgets {

CPageContainer::CPageContainer(CElement* parent) : CWidget(parent) {
  SetClassId(kPageContainerClass);
}

CPageContainer::~CPageContainer() { StopRefreshTimer(); }

void CPageContainer::StopRefreshTimer() {
  CTimerList::Instance().RemoveCallbackTimer(refreshTimer_, this);
  refreshTimer_ = 0;
}

void CPageContainer::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  CElement* element = GetElement();
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    if (a->id == ATTR_NAV_MODE) {
      if (auto mode = a->Int()) navigationMode = *mode;
    } else if (a->id == ATTR_REFRESH_PERIOD) {
      const auto period = a->Byte();
      if (!period) continue;
      StopRefreshTimer();
      refreshTimer_ = CTimerList::Instance().AddCallbackTimer(this, *period);
    } else if (a->id == ATTR_CLIP_CONTENT && element != nullptr) {
      element->SetClipChildren(true);
      if (CElement* client = Client()) client->SetClipChildren(true);
    }
  }
}

// A found target takes the focus; keys the list cannot move on go to the owner, which may
// handle them.
bool CPageContainer::MoveByList(int32_t direction, int32_t fallback) {
  CElement* found = nullptr;
  if (!FindFocusTarget(direction, &found) || found == nullptr) {
    found = nullptr;
    if (!FindFocusTarget(fallback, &found)) found = nullptr;
  }
  if (found == nullptr) return false;
  CApplication::Instance().SetFocus(found);
  return true;
}

bool CPageContainer::OnKey(uint64_t code) {
  switch (code) {
    case KEYCODE_LEFT:
    case KEYCODE_UP:
      if (MoveByList(FOCUS_PREVIOUS, FOCUS_LAST_NODE)) return true;
      break;
    case KEYCODE_RIGHT:
    case KEYCODE_DOWN:
    case KEYCODE_TAB:
      if (MoveByList(FOCUS_NEXT, FOCUS_FIRST_NODE)) return true;
      break;
    case KEYCODE_HOME:
      CApplication::Instance().FocusFirst();
      return true;
    case KEYCODE_END: {
      CElement* found = nullptr;
      if (FindFocusTarget(FOCUS_LAST, &found) && found != nullptr) {
        CApplication::Instance().SetFocus(found);
        // The containers between the last target and this page bring it into view; the page
        // itself and those above it are not asked again, which would start over here.
        for (CElement* e = found->GetParent(); e != nullptr && e != GetElement();
             e = e->GetParent()) {
          if (CController* c = e->GetController(); c != nullptr && c->OnKey(KEYCODE_END)) break;
        }
      }
      return true;
    }
    default:
      break;
  }
  if (Callback() == nullptr) return false;
  auto key = static_cast<int32_t>(code);
  int32_t result = 0;
  Callback()(GetUserData(), &key, &result);
  return result != 0;
}

bool CPageContainer::HandlesMessages() const {
  const CElement* element = GetElement();
  return element != nullptr && element->GetParent() != nullptr &&
         element != CMainWindow::Instance().GetElement();
}

CController* CPageContainer::AncestorController() const {
  for (CElement* e = GetElement()->GetParent(); e != nullptr; e = e->GetParent())
    if (CController* c = e->GetController()) return c;
  return nullptr;
}

void CPageContainer::PassOn(uint32_t code) { GetElement()->SendToAncestor(code); }

void CPageContainer::TakeFocusNotice(bool updateHighlight) {
  CElement* element = GetElement();
  element->SetActiveChild(gFocusedElement);
  SetFocusedElement(element);
  PassOn(NOTIFY_FOCUS_IN);
  if (updateHighlight) element->UpdateHighlight();
}

// Modes 0, 1 and 3 to 6: up and left go back, down and right forwards; at the end the walk
// wraps under the main window and in the wrapping modes, mode 1 passes the move on instead and
// mode 6 drops it.
void CPageContainer::NavigateWrapping(uint32_t code) {
  CElement& element = *GetElement();
  switch (code) {
    case MSG_NAV_LEFT:
    case MSG_NAV_UP:
    case MSG_NAV_RIGHT:
    case MSG_NAV_DOWN: {
      const bool forward = code == MSG_NAV_RIGHT || code == MSG_NAV_DOWN;
      const bool wrap = AncestorController() == &CMainWindow::Instance() ||
                        navigationMode == NAV_WRAP || navigationMode == NAV_PASS_DOWN ||
                        navigationMode == NAV_PASS_UP || navigationMode == NAV_PASS_BOTH;
      if (MoveFocus(element, forward ? WALK_FORWARD : WALK_BACKWARD, wrap)) return;
      if (!wrap && navigationMode == NAV_WRAP_TOP) PassOn(code);
      return;
    }
    case MSG_NAV_TAB:
      PassOn(code);
      return;
    case NOTIFY_FOCUS_IN:
      TakeFocusNotice(true);
      return;
    case NOTIFY_POPUP_CLOSED:
      element.MarkDirty();
      PassOn(code);
      return;
    default:
      return;
  }
}

// Mode 2, a row: left and right stop at the ends and pass the move on, tab wraps.
void CPageContainer::NavigateRow(uint32_t code) {
  CElement& element = *GetElement();
  switch (code) {
    case MSG_NAV_LEFT:
    case MSG_NAV_RIGHT:
      if (!MoveFocus(element, code == MSG_NAV_RIGHT ? WALK_FORWARD : WALK_BACKWARD, false))
        PassOn(code);
      return;
    case MSG_NAV_TAB:
      MoveFocus(element, WALK_FORWARD, true);
      return;
    case NOTIFY_FOCUS_IN:
      TakeFocusNotice(false);
      return;
    case NOTIFY_POPUP_CLOSED:
      element.MarkDirty();
      PassOn(code);
      return;
    default:
      return;
  }
}

void CPageContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  if (!HandlesMessages()) return;
  if (navigationMode == NAV_PASS_ALL) return PassOn(code);
  if (code == MSG_NAV_UP || code == MSG_NAV_DOWN) {
    const bool down = code == MSG_NAV_DOWN;
    switch (navigationMode) {
      case NAV_PASS_DOWN:
        if (down) PassOn(code);
        return;
      case NAV_PASS_UP:
        if (!down) PassOn(code);
        return;
      case NAV_PASS_BOTH:
        return PassOn(code);
      case NAV_IGNORE_BOTH:
        return;
      default:
        break;
    }
  }
  switch (navigationMode) {
    case NAV_WRAP:
    case NAV_WRAP_TOP:
    case NAV_PASS_DOWN:
    case NAV_PASS_UP:
    case NAV_PASS_BOTH:
    case NAV_IGNORE_BOTH:
      return NavigateWrapping(code);
    default:
      return NavigateRow(code);
  }
}

void CPageContainer::StartSlide() {
  CElement* element = GetElement();
  if (element == nullptr) return;
  slide_.Stop();
  if (rememberedX_ == -1 && rememberedY_ == -1) {
    rememberedX_ = element->GetX();
    rememberedY_ = element->GetY();
  }
  homeX_ = rememberedX_;
  homeY_ = rememberedY_;
  toX_ = homeX_;
  toY_ = homeY_;
  fromX_ = homeX_ + element->GetWidth();
  fromY_ = homeY_;
  if (fade != 0) element->SetVisible(true);
  slide_.SetDuration(kSlideDuration);
  slide_.SetEasing(EaseInCubic);
  slide_.Start();
  gKeyInputReady = 0;
}

void CPageContainer::OnStep(uint32_t targetId, double eased) {
  if (targetId != kSlideTarget) return CWidget::OnStep(targetId, eased);
  CElement* element = GetElement();
  if (element == nullptr) return;
  if (fade != 0) {
    element->SetAlpha(static_cast<uint8_t>((1 - eased) * 255));
    return;
  }
  element->SetX(static_cast<int32_t>(fromX_ + (toX_ - fromX_) * eased));
  element->SetY(static_cast<int32_t>(fromY_ + (toY_ - fromY_) * eased));
}

void CPageContainer::OnFinish(uint32_t targetId) {
  if (targetId != kSlideTarget) return CWidget::OnFinish(targetId);
  if (CElement* element = GetElement()) {
    if (fade != 0) {
      element->SetAlpha(255);
      element->SetVisible(false);
      fade = 0;
    } else {
      element->SetX(homeX_);
      element->SetY(homeY_);
    }
  }
  gKeyInputReady = 1;
}

}  // namespace gui::widgets
