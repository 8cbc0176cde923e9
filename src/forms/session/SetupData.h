// The full set-up of the forms and caches that setup and the form browser start from: every
// form set of the HII database parsed, drivers told that their forms open, the default caches
// built and the edited cache loaded with standard defaults for what storage lacks.
#pragma once

#include "platform/uefi/Base.h"

namespace forms {

// Also makes the password variable its full length in storage once. The first failure is
// returned (a failed password write too); the snapshot is released in every case.
EFI_STATUS InitializeSetupData();

// The end of what InitializeSetupData began: every interactive question of the parsed forms is
// told that its form closes, then the parse tables are freed.
void CloseSetupData();

}  // namespace forms
