// The one door from the engine to the graphical front end: the driver's composition installs
// the front end's entry, and the engine runs it whenever the user enters setup.
#pragma once

#include "platform/uefi/Base.h"

using SetupFrontEndFunction = EFI_STATUS (*)();

void InstallSetupFrontEnd(SetupFrontEndFunction run);
// The front end's status, or NOT_STARTED when the build installed none.
EFI_STATUS RunSetupFrontEnd();
