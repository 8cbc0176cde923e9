// The engine's Form Browser 2 interface, which the entry installs in place of any other.
#pragma once

#include "platform/uefi/FormBrowser.h"
#include "platform/uefi/HiiConfig.h"

namespace forms {

EFI_FORM_BROWSER2_PROTOCOL& EngineFormBrowser();

// Uninstalls every Form Browser 2 interface that another driver installed, so that drivers
// locating the browser find the engine's. Failures are ignored: a browser that cannot be
// removed stays.
void RemoveExistingFormBrowser(EFI_HANDLE engineHandle);

// The screens that show a caller's forms. SendForm has parsed the caller's handles and loaded
// the caches when it calls it; the display opens `formId` (0: the form set's first form), runs
// until the user leaves, and leaves in `request` what the caller should do then.
using FormDisplayFunction = EFI_STATUS (*)(uint16_t formId, EFI_BROWSER_ACTION_REQUEST* request);
// Registered by the screens; until one is, SendForm prepares the forms and answers UNSUPPORTED.
void SetFormDisplay(FormDisplayFunction display);

}  // namespace forms
