// The program's own HII package list: its strings in nine languages, carried in the image's
// resources and registered at entry. Lookups with `OwnHiiHandle()` then mean this package.
#pragma once

#include "engine/support/HiiString.h"
#include "platform/uefi/Hii.h"

// Registers the package list that the image loader found in the image's resources. Without a
// package list or an HII database the engine simply has no strings of its own.
void RegisterEngineStrings(EFI_HANDLE image);
void RemoveEngineStrings();
