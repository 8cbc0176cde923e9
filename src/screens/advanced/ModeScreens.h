// The screens that stand beside the Advanced Mode: Lumo Mode, which setup may open on and F7
// switches to, and the Vento Control page that the frame opens. They sit above the Advanced Mode
// and install themselves here; the Advanced Mode leaves out what is not installed.
#pragma once

#include <cstdint>

#include "screens/model/PageNode.h"

namespace screens {

struct ModeScreens {
  bool (*buildLumoMode)() = nullptr;    // built with the session's other screens
  bool (*showFirstScreen)() = nullptr;  // a visit's first screen (else the Advanced Mode)
  void (*lumoTick)() = nullptr;         // the shown page's timer
  PageNode* (*lumoModeRoot)() = nullptr;
  bool (*lumoModeShown)() = nullptr;
  void (*lumoFanCurve)() = nullptr;        // the dashboard's graph takes the curves in force
  void (*switchMode)() = nullptr;          // the frame's Lumo Mode button
  void (*reloadLumoSettings)() = nullptr;  // the settings under the dashboard were replaced
  void (*openVento)(PageItem* item, const uint32_t* value) = nullptr;
};
// Each screen installs what it has: a field left null keeps what was installed before.
void InstallModeScreens(const ModeScreens& screens);
const ModeScreens& InstalledModeScreens();

}  // namespace screens
