// The Vento Control page: the user picks one of the fan headers, chooses a fan profile for it
// (in force on the fan at once), draws a manual curve by dragging its points (in force on
// "Apply"), switches the header between its two control types, allows the fan to stop, and asks
// the platform to recalibrate every fan. The page is opened from the Advanced Mode and from Lumo
// Mode (their "Vento Control" buttons and F6) and returns to the screen it came from. The fan
// variables reach NVRAM only when the user saves.
#pragma once

#include <cstdint>

#include "screens/model/PageNode.h"

namespace screens {

// F6: opens the page while the Advanced Mode or Lumo Mode is shown; elsewhere nothing.
void OnVentoHotKey();
// Without a value, builds the page anew and shows it. With value 0 (the pointer came over an
// opener) the opener's tooltip is shown below the pointer when there is room for it; with 1
// (the pointer left) it goes away.
void OpenVentoControlPage(PageItem* item, const uint32_t* value);
// The openers' callbacks: the activation and the pointer's coming and going.
void OnVentoControlButton(PageItem* item);
void OnVentoControlButtonHover(PageItem* item, void* argument);

// The page's nodes from its table; and those with a button and a curve graph per fan.
void BuildVentoControlScreen();
void BuildVentoPage();

// The page's callbacks.
void OnFanSelected(PageItem* item, const uint32_t* value);
void OnProfileButton(PageItem* item);
void OnControlTypeToggled(PageItem* item);
void OnFanOffToggled(PageItem* item);
void OnCurvePointsMoved(PageItem* item);
void OnUndo(PageItem* item);
void OnApply(PageItem* item);
void OnOptimizeAll(PageItem* item);
void OnExitFanPage(PageItem* item);

// Gives F6 its handler and the fan-type switch its text.
void InstallVentoControl();

}  // namespace screens
