// Submenu rows of the engine's special lists and actions: a boot-now entry, a whole-setup action
// such as "save and exit", a driver notice or a driver-health repair runs instead of a page
// opening. The rows of other drivers' forms are ordinary submenus.
#pragma once

#include "forms/records/SetupControlRecord.h"

namespace screens {

// True when the control was handled here and its target page is not to be opened.
bool OnSubmenuAction(forms::SETUP_CONTROL_RECORD& control);

}  // namespace screens
