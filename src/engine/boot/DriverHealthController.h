// Whether a controller is managed by a driver that publishes Driver Health, for the repair of a
// boot device whose image would not load.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID EFI_DRIVER_HEALTH_PROTOCOL_GUID = {
    0x2A534210, 0x9280, 0x41D8, {0xAE, 0x79, 0xCA, 0xDA, 0x01, 0xA2, 0xB1, 0x27}};

// True when some Driver Health handle, or a driver or child controller reached from one through
// open-protocol entries taken by a driver or for a child controller, opened the controller.
bool IsDriverHealthController(EFI_HANDLE controller);
