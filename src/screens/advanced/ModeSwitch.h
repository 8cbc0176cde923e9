// The switch between the two setup screens: the Advanced Mode and the one-screen Lumo Mode
// dashboard. The dashboard installs itself; until it does, the switch keeps to the Advanced Mode.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

struct LumoModeScreen {
  PageNode* (*root)() = nullptr;  // the dashboard's root, null while it is not built
  void (*show)() = nullptr;       // shows the dashboard
};
void InstallLumoModeScreen(const LumoModeScreen& screen);

// True when setup is to open on the dashboard (`Setup` byte 436 is set and it is there).
bool StartsInLumoMode();

// "LumoMode(F7)": remembers the Advanced Mode's item and shows the dashboard.
void OnLumoModeButton();
// F7: from the Advanced Mode to the dashboard, from the dashboard back to the item the Advanced
// Mode had; nothing on any other screen.
void OnModeSwitchKey();
// Back from the dashboard to the Advanced Mode, with the item it had focused.
void ShowAdvancedModeAgain();

}  // namespace screens
