// BootFlow: what this power-on is for. Volatile, so a request never outlives a reset.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID BOOT_FLOW_VARIABLE_GUID = {
    0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};
inline constexpr char16_t BOOT_FLOW_VARIABLE_NAME[] = u"BootFlow";
// When present and nonzero it stands in for BootFlow.
inline constexpr EFI_GUID TPM_BOOT_FLOW_VARIABLE_GUID = {
    0xB6460A49, 0x0AC1, 0x484F, {0xAE, 0x58, 0xF1, 0x6E, 0xB2, 0x39, 0xDB, 0x3D}};
inline constexpr char16_t TPM_BOOT_FLOW_VARIABLE_NAME[] = u"TPMBootFlow";

enum BOOT_FLOW_VALUE : uint32_t {
  BOOT_FLOW_NORMAL = 0,
  BOOT_FLOW_OPEN_PAGE_1 = 1,
  BOOT_FLOW_OPEN_PAGE_2 = 2,
  BOOT_FLOW_FIRMWARE_UI = 4,
  BOOT_FLOW_NO_SETUP = 5,
  BOOT_FLOW_BOOT_MENU = 6,
  BOOT_FLOW_BOOT_ONCE = 7,
  BOOT_FLOW_OPEN_PAGE_9 = 9,
  BOOT_FLOW_HOT_KEY_BOOT = 0xA,
  BOOT_FLOW_SHOW_IMAGE = 0xB,
  BOOT_FLOW_KEY_CALLBACK = 0x1005,
  BOOT_FLOW_LUMO_UPDATE = 0xA001,
  BOOT_FLOW_LUMO_UPDATE_2 = 0xA002,
  BOOT_FLOW_TABLE_END = 0xFFFFFFFF,
};

// The stored BootFlow value, 0 when it cannot be read.
uint32_t ReadBootFlowVariable();
// Writes BootFlow (boot-service access only).
EFI_STATUS WriteBootFlowVariable(uint32_t value);
