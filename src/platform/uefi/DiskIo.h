// Disk I/O: byte-granular access above Block I/O.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID EFI_DISK_IO_PROTOCOL_GUID = {
    0xCE345171, 0xBA0B, 0x11D2, {0x8E, 0x4F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
