// The board's console control: which of its screens, text or graphics, the console shows.
#pragma once

#include "platform/uefi/Base.h"

EFI_STATUS InstallConsoleControl();
