// The once-a-second refresh of the form controls that carry a refresh interval.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

// Counts every refreshing control of the subtree down; the controls whose countdown runs out
// reload it and refresh their value, and raise what has to be drawn again. `changed` is set
// when anything was raised, for the caller's RefreshNodeTree over the form root.
void RefreshControlTick(PageNode* node, bool& changed);

}  // namespace screens
