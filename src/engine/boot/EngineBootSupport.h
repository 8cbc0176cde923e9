// The engine's interface for platform modules around a boot: poll the POST hot keys, stop the
// POST key timer, freeze the hard disks' security state before an operating system runs.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID ENGINE_BOOT_SUPPORT_PROTOCOL_GUID = {
    0x42544F90, 0xB0C2, 0x42F2, {0x88, 0x4D, 0x27, 0x69, 0xAE, 0x65, 0x99, 0xC5}};

struct ENGINE_BOOT_SUPPORT_PROTOCOL {
  EFI_STATUS (*CheckPostHotKeys)();
  EFI_STATUS (*StopPostKeyTimer)();
  EFI_STATUS (*FreezeHddSecurity)();
};
static_assert(sizeof(ENGINE_BOOT_SUPPORT_PROTOCOL) == 24);
