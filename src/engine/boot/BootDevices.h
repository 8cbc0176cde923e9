// Finding the device behind a boot path: short-form hard-drive paths, USB class and WWID paths,
// and the removable-media loader of a device.
#pragma once

#include <vector>

#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"

inline constexpr char16_t REMOVABLE_MEDIA_LOADER[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// The handles that carry a protocol, in the firmware's order.
std::vector<EFI_HANDLE> HandlesWithProtocol(const EFI_GUID& guid);

// The full path of the partition that a short-form path (a hard-drive node first) names, with
// the rest of the short path after it; null when no partition matches.
platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> ExpandHardDriveShortPath(
    const EFI_DEVICE_PATH_PROTOCOL* shortPath);

// For a path that starts with a USB class or WWID node: the file system of the first matching
// USB device from which the removable-media loader loads; else null.
EFI_HANDLE FindUsbBootFileHandle(const EFI_DEVICE_PATH_PROTOCOL* path);

// The removable-media loader of the device a path leads to, loaded; NOT_FOUND without a file
// system there.
EFI_STATUS LoadRemovableMediaLoader(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image);
