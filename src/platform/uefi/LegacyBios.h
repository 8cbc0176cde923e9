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
  void* UpdateKeyboardLedStatus;
  // The live BBS table: `bbsCount` entries of BBS_TABLE at `bbsTable`.
  EFI_STATUS(EFIAPI* GetBbsInfo)(EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hddCount, void** hddInfo,
                                 uint16_t* bbsCount, uint8_t** bbsTable);
};
static_assert(offsetof(EFI_LEGACY_BIOS_PROTOCOL, LegacyBoot) == 4 * 8);
static_assert(offsetof(EFI_LEGACY_BIOS_PROTOCOL, GetBbsInfo) == 6 * 8);

// GetBbsInfo's HDD information: `hddCount` entries of one IDE channel each, its location and
// then the IDENTIFY data of its master and of its slave drive.
inline constexpr size_t HDD_INFO_ENTRY_SIZE = 1045;
inline constexpr size_t HDD_INFO_MASTER_IDENTIFY = 21;
inline constexpr size_t HDD_INFO_SLAVE_IDENTIFY = 533;

// One entry of the BBS table, packed as the compatibility module lays it out.
struct __attribute__((packed)) BBS_TABLE {
  uint16_t BootPriority;
  uint32_t Bus;
  uint32_t Device;
  uint32_t Function;
  uint8_t Class;
  uint8_t SubClass;
  uint16_t MfgStringOffset;
  uint16_t MfgStringSegment;
  uint16_t DeviceType;
  uint16_t StatusFlags;
  uint16_t BootHandlerOffset;
  uint16_t BootHandlerSegment;
  uint16_t DescStringOffset;
  uint16_t DescStringSegment;
  uint32_t InitPerReserved;
  uint32_t AdditionalIrq13Handler;
  uint32_t AdditionalIrq18Handler;
  uint32_t AdditionalIrq19Handler;
  uint32_t AdditionalIrq40Handler;
  uint8_t AssignedDriveNumber;
  uint32_t AdditionalIrq41Handler;
  uint32_t AdditionalIrq46Handler;
  uint32_t IBV1;
  uint32_t IBV2;
};
static_assert(sizeof(BBS_TABLE) == 69);
static_assert(offsetof(BBS_TABLE, DeviceType) == 20);
static_assert(offsetof(BBS_TABLE, AssignedDriveNumber) == 52);
static_assert(offsetof(BBS_TABLE, IBV1) == 61);

inline constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
inline constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFD;
inline constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFE;
inline constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;
