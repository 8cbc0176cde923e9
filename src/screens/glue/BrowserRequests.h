// What the graphical setup does when a driver's question callback asks the browser for
// something: the whole-setup requests open their confirmation; the form-level ones save or
// reload the shown page and then leave it for its parent, or ask before leaving the setup pages.
#pragma once

#include "platform/uefi/HiiConfig.h"

namespace screens {

// The answer to a browser action request while the graphical setup runs (nothing happens
// otherwise); always SUCCESS, also for requests it does not know.
EFI_STATUS OnBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request);
// From the shown engine page: its parent page is opened (INVALID_PARAMETER), or, for a top
// page, "Quit without saving?" on the way to the front page is asked (SUCCESS).
// INVALID_PARAMETER also when no valid page is shown.
EFI_STATUS GoBackOrExit();
// Hands the form engine the answer above.
void InstallBrowserRequests();

}  // namespace screens
