// The screens that the form browser shows a caller's forms on: the Advanced Mode over the
// tables of the caller's handles, opened at the form it asks for.
#pragma once

#include "platform/uefi/HiiConfig.h"

namespace screens {

// Runs the graphical setup over the tables the form browser prepared, until the user leaves.
// The screens of a setup session built before are dropped first and built again for the next
// session, since the caller's tables are not setup's. NONE is the request left for the caller:
// values the user saved are stored already.
EFI_STATUS ShowBrowserForms(uint16_t formId, EFI_BROWSER_ACTION_REQUEST* request);

}  // namespace screens
