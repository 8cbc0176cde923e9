// Whether a controller is managed by a driver that publishes Driver Health, for the repair of a
// boot device whose image would not load.
#pragma once

#include "platform/uefi/Base.h"
#include "platform/uefi/DriverHealth.h"

// True when some Driver Health handle, or a driver or child controller reached from one through
// open-protocol entries taken by a driver or for a child controller, opened the controller.
bool IsDriverHealthController(EFI_HANDLE controller);
