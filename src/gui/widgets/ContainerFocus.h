// The focus walk that containers run over their children when a navigation message comes up:
// from the child through which the focus last entered (the active child) to the siblings after
// or before it, and with a wrap once more over all children from the other end. The walk ends
// after that one round, so a container whose children cannot take the focus leaves it where it
// is; without an active child it starts at the first (last) child.
#pragma once

namespace gui {
class CElement;
}

namespace gui::widgets {

enum FOCUS_WALK : int {
  WALK_FORWARD,
  WALK_BACKWARD,
};

struct FocusWalk {
  CElement* found = nullptr;
  bool wrapped = false;  // found only after the wrap
};

// The element that would take the focus, searched from the siblings of `active` and, with the
// wrap, among the children of `children`.
FocusWalk WalkFocus(CElement* active, CElement& children, FOCUS_WALK direction, bool wrap);
// The same among the container's own children from its active child.
FocusWalk WalkFocus(CElement& container, FOCUS_WALK direction, bool wrap);

// Moves the focus to the element the walk finds; false when it finds none.
bool MoveFocus(CElement& container, FOCUS_WALK direction, bool wrap);
bool MoveFocus(CElement* active, CElement& children, FOCUS_WALK direction, bool wrap);

}  // namespace gui::widgets
