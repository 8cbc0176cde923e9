// What every firmware image defines: its own entry, run after the constructors of its static
// objects. A failed entry runs their destructors before the image is unloaded.
#pragma once

#include "platform/uefi/SystemTable.h"

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system);
