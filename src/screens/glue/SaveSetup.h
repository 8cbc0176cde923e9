// The front end's save of every setup variable: the edited cache goes to storage variable by
// variable, the boot and driver orders through their options as the form engine stores them.
// Until the save the values live only in the form engine's caches.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace screens {

// True when a NO_SUBMIT_IF check fired (its message shown); the form engine supplies it.
using NoSubmitCheck = bool (*)();
void InstallNoSubmitCheck(NoSubmitCheck check);

// Shows a save failure to the user; the front end's message box when it runs.
using SaveErrorReport = void (*)();
void InstallSaveErrorReport(SaveErrorReport report);

// SUCCESS when every variable was written. ABORTED when a NO_SUBMIT_IF fired: nothing is
// written and the edits stay. When a write fails the other variables are still written, the
// user is told, and the first failure is returned.
EFI_STATUS SaveAllSetupVariables();

}  // namespace screens
