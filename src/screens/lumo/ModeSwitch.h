// The two faces of the graphical setup, Lumo Mode and Advanced Mode, and the one switch between
// them (F7 and the buttons of both).
#pragma once

namespace screens {

// Shows the other mode: Lumo Mode gives way to the Advanced Mode and the other way round.
void SwitchSetupMode();
// The first screen of a setup visit: Lumo Mode when `Setup` byte 436 is set (the factory
// state), else the Advanced Mode.
bool ShowFirstSetupScreen();

}  // namespace screens
