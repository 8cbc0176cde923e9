// The board's legacy BIOS interface: the BBS table of the devices that a compatibility module
// would boot, with their priorities, and a legacy boot that reports what it was asked to start.
// This machine runs no compatibility module, so a legacy boot never starts anything: it traces
// the device it would have started and fails.
#pragma once

#include <span>

#include "platform/uefi/LegacyBios.h"

namespace board {

// Builds the table over the machine's devices and installs the interface.
EFI_STATUS InstallLegacyBios();

// The table as installed (empty before InstallLegacyBios).
std::span<const BBS_TABLE> BbsEntries();

}  // namespace board
