// What the engine does once it has started: the POST message area's start-up geometry and the
// operating system's request to boot to the firmware's setup.
#pragma once

#include "platform/uefi/Base.h"

// Default of the engine-started hook.
void OnEngineStarted();
// Advertises boot-to-setup in OsIndicationsSupported and turns a pending request into a
// BootFlow request to open setup. Stops at the first variable it cannot write.
EFI_STATUS ApplyOsIndications();
