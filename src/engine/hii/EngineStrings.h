// The program's own HII package list: its strings in nine languages, carried in the image's
// resources and registered at entry. String lookups with the all-ones handle mean this package.
#pragma once

#include "platform/uefi/Hii.h"

inline const EFI_HII_HANDLE kEngineStringsHandle = reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0});

// Registers the package list that the image loader found in the image's resources. Without a
// package list or an HII database the engine simply has no strings of its own.
void RegisterEngineStrings(EFI_HANDLE image);
void RemoveEngineStrings();

// The handle under which the package list is registered; null when it is not.
EFI_HII_HANDLE EngineHiiHandle();
