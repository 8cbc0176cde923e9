// The setup engine's driver entry and its teardown.
#pragma once

#include "platform/uefi/SystemTable.h"

// Brings the engine from nothing to the state in which the platform can start the power-on
// flow. Success means that the driver stays resident.
EFI_STATUS InitializeSetupEngine(EFI_HANDLE image, EFI_SYSTEM_TABLE* system);

// Undoes what the engine built; returns `status` so that it can stand in a return statement.
EFI_STATUS ReleaseEngineResources(EFI_STATUS status);
