// The engine's Form Browser 2 interface, which the entry installs in place of any other.
#pragma once

#include "platform/uefi/FormBrowser.h"

namespace forms {

EFI_FORM_BROWSER2_PROTOCOL& EngineFormBrowser();

// Uninstalls every Form Browser 2 interface that another driver installed, so that drivers
// locating the browser find the engine's. Failures are ignored: a browser that cannot be
// removed stays.
void RemoveExistingFormBrowser(EFI_HANDLE engineHandle);

}  // namespace forms
