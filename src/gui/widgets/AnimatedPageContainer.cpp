#include "gui/widgets/AnimatedPageContainer.h"

#include "gui/elements/Element.h"
#include "gui/widgets/ContainerFocus.h"

namespace gui::widgets {

void CAnimatedPageContainer::OnMessage(uint32_t code, uint64_t, uint64_t) {
  CElement* element = GetElement();
  if (element == nullptr) return;
  switch (code) {
    case MSG_NAV_LEFT:
    case MSG_NAV_UP:
      MoveFocus(*element, WALK_BACKWARD, true);
      return;
    case MSG_NAV_RIGHT:
    case MSG_NAV_DOWN:
    case MSG_NAV_TAB:
      MoveFocus(*element, WALK_FORWARD, true);
      return;
    case NOTIFY_FOCUS_IN:
      TakeFocusNotice(true);
      return;
    default:
      return;
  }
}

}  // namespace gui::widgets
