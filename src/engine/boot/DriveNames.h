// Display names of drives and device paths: a boot option on a partition gets its drive's model
// and the board connector it hangs on; a device path gets a short text for the driver-health
// list.
#pragma once

#include "platform/uefi/Base.h"
#include "platform/uefi/DevicePath.h"

// A connector index: label number minus one (SATA6G_1 is 0); 6 is the M.2 socket.
inline constexpr uint16_t kConnectorM2 = 6;
inline constexpr uint16_t kNoConnector = 255;

// Before setup opens: every boot option on a short-form hard-drive path gets its drive's name.
void RenameHardDriveOptions();
// The description with the drive's model and connector, or "(Drive not present)"; null when the
// disk is gone or the path is not on a partition.
char16_t* GetDriveDisplayName(const EFI_DEVICE_PATH_PROTOCOL* shortPath,
                              const char16_t* description);
uint16_t GetSataPortIndex(EFI_HANDLE disk);
// The model text of the disk in `text` (100 characters), trailing blanks cut; its length.
UINTN GetDriveModelText(EFI_HANDLE handle, char16_t* text);
bool IsNonChipsetStorageController(const EFI_DEVICE_PATH_PROTOCOL* path);
// One piece per node; a text longer than the 512-character work area is cut there.
char16_t* DevicePathToShortText(const EFI_DEVICE_PATH_PROTOCOL* path);
