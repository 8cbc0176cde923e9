// The boot-device popup and the boot that follows a choice in it.
#pragma once

#include "platform/uefi/Base.h"

// The selection-box popup: the boot-now entries, "Enter Setup" last. Records the choice in
// gBootNowSelection (or requests setup), clears the boot-flow request and writes it to BootFlow,
// whose status it returns.
EFI_STATUS ShowBootDeviceSelection();
// Boots the chosen entry, then every other enabled one in order; nothing while setup is
// requested.
void BootSelectedThenRest();
// The same, after marking that the boot comes from the popup (BbsPopupCalled).
void BootSelectedAfterPopup();
// The popup and the boot after it, for the boot-menu request of the power-on flow.
void RunBootMenu();
