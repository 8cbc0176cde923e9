// The board's pointer device: the USB tablet of the machine read through USB I/O, offered to
// the front end as POINTER_DEVICE_PROTOCOL.
#pragma once

#include "platform/uefi/Base.h"

// Installs the interface on a new handle. Without a tablet it is still installed and reports
// a pointer at rest, so that setup opens and is used by keyboard.
EFI_STATUS InstallPointerDevice();
