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

FocusWalk WalkFocus(CElement* active, CElement& children, FOCUS_WALK direction, bool wrap) {
  CElement* end = direction == WALK_FORWARD ? children.GetFirstChild() : children.GetLastChild();
  FocusWalk walk;
  if (active == nullptr) {
    walk.found = Search(end, direction);  // that already is the whole round
    return walk;
  }
  walk.found =
      Search(direction == WALK_FORWARD ? active->GetNextSibling() : active->GetPreviousSibling(),
             direction);
  if (walk.found == nullptr && wrap) {
    walk.found = Search(end, direction);
    walk.wrapped = walk.found != nullptr;
  }
  return walk;
}

FocusWalk WalkFocus(CElement& container, FOCUS_WALK direction, bool wrap) {
  return WalkFocus(container.GetActiveChild(), container, direction, wrap);
}

bool MoveFocus(CElement* active, CElement& children, FOCUS_WALK direction, bool wrap) {
  const FocusWalk walk = WalkFocus(active, children, direction, wrap);
  if (walk.found == nullptr) return false;
  CApplication::Instance().SetFocus(walk.found);
  return true;
}

bool MoveFocus(CElement& container, FOCUS_WALK direction, bool wrap) {
  return MoveFocus(container.GetActiveChild(), container, direction, wrap);
}

}  // namespace gui::widgets
