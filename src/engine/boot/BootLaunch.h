// Starting one boot target: a UEFI image by device path (with the removable-media fallback), by
// Boot#### number, by boot-now entry, by firmware-volume file or by file path on any volume.
#pragma once

#include <cstdint>

#include "platform/uefi/DevicePath.h"

inline constexpr EFI_GUID BOOT_LAUNCH_STARTING_GUID = {
    0x3677770F, 0xEFB2, 0x43B2, {0xB8, 0xAE, 0xB3, 0x02, 0xE9, 0x60, 0x48, 0x82}};
inline constexpr EFI_GUID BOOT_LAUNCH_RETURNED_GUID = {
    0x8C12A959, 0x70BC, 0x4362, {0xB4, 0x37, 0xB8, 0x05, 0x14, 0xA1, 0x91, 0x6E}};
inline constexpr char16_t BOOT_CURRENT_VARIABLE_NAME[] = u"BootCurrent";

// Repairs the controller behind a boot path whose image would not load, through the driver
// health of its driver; SUCCESS when the controller is healthy afterwards. Set by the driver's
// composition; without it nothing is repaired.
extern EFI_STATUS (*gRepairBootController)(const EFI_DEVICE_PATH_PROTOCOL* path);

// `report` 1 reports load and start failures as status codes. StartImage's status, the failing
// step's, or NOT_FOUND when neither the path nor the removable-media loader loads.
EFI_STATUS LaunchBootOption(const EFI_DEVICE_PATH_PROTOCOL* path, const void* optionalData,
                            uint32_t optionalDataSize, uint8_t report);

// Boots Boot#### `number` with BootCurrent set while it runs. `rest` and `restCount` are the
// BootOrder entries from this option on (for legacy priorities), or null and 0.
EFI_STATUS BootOptionByNumber(uint16_t number, const uint16_t* rest, size_t restCount);
// Boots entry `index` of the boot-now list.
EFI_STATUS BootNowEntry(uint16_t index, uint64_t unused);
// Boots a firmware-volume file on each volume in turn until one starts.
EFI_STATUS BootFirmwareFile(const EFI_GUID& file);
// Boots a file path on each file system in turn until one starts.
EFI_STATUS BootFilePath(const char16_t* path);

// The next file system from *index on on which `path` forms a file path; *index moves past it,
// and becomes -1 when none is left.
EFI_DEVICE_PATH_PROTOCOL* NextFileSystemFilePath(int32_t* index, const char16_t* path);
