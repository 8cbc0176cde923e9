#include "gui/widgets/OrveSetupPageContainer.h"

#include "engine/input/KeyMap.h"
#include "gui/elements/Element.h"

namespace gui::widgets {

COrveSetupPageContainer::COrveSetupPageContainer(CElement* parent) : CPageContainer(parent) {
  SetClassId(kOrveSetupPageContainerClass);
}

CElement* COrveSetupPageContainer::TabList() const {
  for (CElement* child = GetElement()->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    const CController* c = child->GetController();
    if (c != nullptr && c->IsKindOf(kHorizontalListContainerClass)) return child;
  }
  return nullptr;
}

// The owner hears the user data of the widget at the end of the focus chain of the page that
// took the focus; the argument carries it in place of a pointer.
void COrveSetupPageContainer::ReportFocusedItem() {
  CElement* page = GetElement()->GetActiveChild();
  if (page == nullptr || page->GetController() == nullptr ||
      !page->GetController()->IsKindOf(kPageContainerClass))
    return;
  CElement* last = page;
  for (int32_t guard = 0; last->GetActiveChild() != nullptr && guard < 1000; ++guard)
    last = last->GetActiveChild();
  auto* widget = static_cast<CWidget*>(last->GetController());
  if (widget == nullptr || Callback() == nullptr) return;
  int32_t code = ITEM_EVENT_FOCUS;
  Callback()(GetUserData(), &code,
             reinterpret_cast<int32_t*>(static_cast<uintptr_t>(widget->GetUserData())));
}

void COrveSetupPageContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  if (!HandlesMessages()) return;
  switch (code) {
    case MSG_NAV_LEFT:
    case MSG_NAV_RIGHT:
      if (CElement* tabs = TabList())
        tabs->GetController()->OnKey(code == MSG_NAV_LEFT ? KEYCODE_LEFT : KEYCODE_RIGHT);
      return;
    case MSG_NAV_TAB:
      PassOn(code);
      return;
    case NOTIFY_FOCUS_IN:
      TakeFocusNotice(true);
      ReportFocusedItem();
      return;
    default:
      return;
  }
}

}  // namespace gui::widgets
