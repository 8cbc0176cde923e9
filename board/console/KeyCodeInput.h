// The board's key-code interface, built over the console's extended text input.
#pragma once

#include "platform/uefi/Base.h"

// Installs the interface on the console-input handle of the system table.
EFI_STATUS InstallKeyCodeInput();
