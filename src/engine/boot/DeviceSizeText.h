// The size of the disk behind a boot option, appended to its description: " (1024MB) ".
#pragma once

#include <span>

#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"

// The size text of the first disk-like node of a well-formed path (ATAPI, USB, SATA, NVM
// Express or a legacy device location), or null.
platform::PoolPtr<char16_t> FindDeviceSizeText(std::span<const uint8_t> path);
// The size text of the whole disk that the path leads to, or null without media.
platform::PoolPtr<char16_t> GetDeviceSizeText(const EFI_DEVICE_PATH_PROTOCOL* path);
// The Block I/O handle of the whole disk holding a partition handle; the handle itself when it
// is no partition or no whole disk is found above it.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle);
