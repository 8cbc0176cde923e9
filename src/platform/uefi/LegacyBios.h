// The legacy BIOS interface of a platform with a compatibility module; only its boot is used.
#pragma once

#include "platform/uefi/DevicePath.h"

inline constexpr EFI_GUID EFI_LEGACY_BIOS_PROTOCOL_GUID = {
    0xDB9A1E3D, 0x45CB, 0x4ABB, {0x85, 0x3B, 0xE5, 0x38, 0x7F, 0xDB, 0x2E, 0x2D}};

struct EFI_LEGACY_BIOS_PROTOCOL {
  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  // Returns only when the legacy boot failed.
  EFI_STATUS(EFIAPI* LegacyBoot)(EFI_LEGACY_BIOS_PROTOCOL* self, EFI_DEVICE_PATH_PROTOCOL* bbsPath,
                                 uint32_t loadOptionsSize, void* loadOptions);
};
static_assert(offsetof(EFI_LEGACY_BIOS_PROTOCOL, LegacyBoot) == 4 * 8);
