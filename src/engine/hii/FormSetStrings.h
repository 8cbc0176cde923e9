// The title and help strings of a parsed form set, for the front end's page lists.
#pragma once

#include "platform/uefi/Base.h"
#include "platform/uefi/Hii.h"

// INVALID_PARAMETER when the form engine has no form set of that handle.
EFI_STATUS GetFormSetStrings(EFI_HII_HANDLE handle, uint16_t* titleId, uint16_t* helpId);
