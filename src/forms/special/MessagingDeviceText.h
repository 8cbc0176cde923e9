// The short text that names a legacy device by the messaging node of its device path ("SATA 2",
// "USB 3", "SCSI 0 LUN 1", ...), which legacy device names start with when the device gives no
// description of its own.
#pragma once

#include <span>

#include "platform/uefi/Base.h"

namespace forms {

// At most this many characters, without the terminator.
inline constexpr size_t kMessagingTextLength = 51;

// A new pool text for the last messaging node of `device`'s path that has a text, or null when
// the device has no path or the path holds no such node. `hddInfo` is the legacy BIOS's HDD
// information (whole entries); an ATAPI node of BBS entry `bbsIndex` reads there whether its
// drive speaks SATA.
char16_t* GetMessagingDevicePathText(EFI_HANDLE device, uint16_t bbsIndex,
                                     std::span<const uint8_t> hddInfo);

}  // namespace forms
