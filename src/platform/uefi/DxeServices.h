// The part of the DXE services table that the board's loader uses: hand a volume to the
// dispatcher and run it.
#pragma once

#include "platform/uefi/SystemTable.h"

inline constexpr EFI_GUID DXE_SERVICES_TABLE_GUID = {
    0x05AD34BA, 0x6F02, 0x4214, {0x95, 0x2E, 0x4D, 0xA0, 0x39, 0x8E, 0x2B, 0xB9}};

struct DXE_SERVICES {
  EFI_TABLE_HEADER Hdr;
  void*
      MemorySpaceServices[7];  // Add, Allocate, Free, Remove, GetDescriptor, SetAttributes, GetMap
  void* IoSpaceServices[6];    // Add, Allocate, Free, Remove, GetDescriptor, GetMap
  EFI_STATUS(EFIAPI* Dispatch)();
  EFI_STATUS(EFIAPI* Schedule)(EFI_HANDLE firmwareVolume, const EFI_GUID* file);
  EFI_STATUS(EFIAPI* Trust)(EFI_HANDLE firmwareVolume, const EFI_GUID* file);
  EFI_STATUS(EFIAPI* ProcessFirmwareVolume)(const void* header, UINTN size,
                                            EFI_HANDLE* firmwareVolume);
  void* SetMemorySpaceCapabilities;
};
static_assert(offsetof(DXE_SERVICES, Dispatch) == 24 + 13 * 8);
