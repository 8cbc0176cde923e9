// The name that a controller's driver gives it, found through the drivers that opened the
// controller's protocols.
#pragma once

#include "platform/uefi/Base.h"

// With no child, asks the drivers that opened a protocol of the controller BY_DRIVER; with a
// child, the agents that opened one BY_CHILD_CONTROLLER for that child (and then sets
// *namedByChild). Each is asked through Component Name 2 in "en-US", then "en", then through
// Component Name in "eng". Disk I/O is skipped: the partition driver above it would name the
// partition, not the disk. The name belongs to the driver and is not freed.
bool GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, char16_t** name,
                       bool* namedByChild);
