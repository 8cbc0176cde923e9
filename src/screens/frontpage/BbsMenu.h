// The BBS menu of the front page: every boot target of the boot-now list (each UEFI option,
// each device of a legacy group) as a button that boots it at once; when the booted program
// returns, the menu comes back as it was.
#pragma once

#include <cstdint>

#include "screens/model/PageNode.h"

namespace screens {

bool BuildBbsMenuScreen();
// Lists the boot-now entries afresh and shows the menu.
void OpenBbsMenu();
// Back to the menu, the current screen again (its question was answered Cancel).
void ShowBbsMenuAgain();

}  // namespace screens
