// The names of UEFI status values, as "%r" prints them.
#pragma once

#include "platform/uefi/Base.h"

// "EFI_SUCCESS", "EFI_NOT_FOUND" and the rest of the standard's names; null for a value that
// has none.
const char* GetStatusName(EFI_STATUS status);
