// Finding and keeping the setup-data section of the driver's own firmware file.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/Base.h"

namespace engine {

// Reads the first section of the sub-type GUID of setup data from the firmware file that `image`
// was loaded from, and keeps it for the life of the driver. The status of the Loaded Image or
// Firmware Volume 2 protocol when the image has none, NOT_FOUND when its file path names no
// firmware file, else the volume's status for the instance after the last (NOT_FOUND) when no
// section matches.
EFI_STATUS LoadSetupData(EFI_HANDLE image);

// The loaded section from its header to its end; nothing before a load.
std::optional<std::span<uint8_t>> LoadedSetupData();

// Forgets every table into the section, frees it and the progress-bar state.
void ReleaseSetupData();

}  // namespace engine
