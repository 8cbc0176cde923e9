// Hands the popups and dialogs to the screens that open them: F10's dialog, the password
// dialog of password questions, the popup lists and the modal flag that the item events and hot
// keys ask about.
#pragma once

namespace screens {

void InstallPopups();

}  // namespace screens
