#include "engine/post/SetupFrontEnd.h"

namespace {
SetupFrontEndFunction gFrontEnd = nullptr;
}

void InstallSetupFrontEnd(SetupFrontEndFunction run) { gFrontEnd = run; }

EFI_STATUS RunSetupFrontEnd() { return gFrontEnd != nullptr ? gFrontEnd() : EFI_NOT_STARTED; }
