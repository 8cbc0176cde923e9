// Hands the popups and dialogs to the screens that open them: F10's dialog, the password
// dialog of password questions, the popup lists and the modal flag that the item events and hot
// keys ask about.
#pragma once

#include "engine/services/SetupServices.h"

namespace screens {

void InstallPopups();
// The O.C. profile screen that the setup services open for other modules.
void LendOcProfileScreen(decltype(SETUP_FRONT_END_SERVICES::launchOcProfileScreen) launch);

}  // namespace screens
