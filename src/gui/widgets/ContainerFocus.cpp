#include "gui/widgets/ContainerFocus.h"

#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"

namespace gui::widgets {
namespace {

// The focus search of the elements from `start` on, in the walk's direction.
CElement* Search(CElement* start, FOCUS_WALK direction) {
  if (start == nullptr) return nullptr;
  return direction == WALK_FORWARD ? CElement::NextFocusable(start)
                                   : CElement::PreviousFocusable(start);
}

}  // namespace

FocusWalk WalkFocus(CElement& container, FOCUS_WALK direction, bool wrap) {
  CElement* end = direction == WALK_FORWARD ? container.GetFirstChild() : container.GetLastChild();
  FocusWalk walk;
  if (CElement* active = container.GetActiveChild()) {
    walk.found =
        Search(direction == WALK_FORWARD ? active->GetNextSibling() : active->GetPreviousSibling(),
               direction);
  } else {
    walk.found = Search(end, direction);
    return walk;  // that already was the whole round
  }
  if (walk.found == nullptr && wrap) {
    walk.found = Search(end, direction);
    walk.wrapped = walk.found != nullptr;
  }
  return walk;
}

bool MoveFocus(CElement& container, FOCUS_WALK direction, bool wrap) {
  const FocusWalk walk = WalkFocus(container, direction, wrap);
  if (walk.found == nullptr) return false;
  CApplication::Instance().SetFocus(walk.found);
  return true;
}

}  // namespace gui::widgets
