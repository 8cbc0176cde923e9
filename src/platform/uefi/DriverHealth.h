// The UEFI Driver Health interface: a driver's report on the health of the controllers it
// manages, its repair, and the messages and configuration form that go with a state.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID EFI_DRIVER_HEALTH_PROTOCOL_GUID = {
    0x2A534210, 0x9280, 0x41D8, {0xAE, 0x79, 0xCA, 0xDA, 0x01, 0xA2, 0xB1, 0x27}};

enum EFI_DRIVER_HEALTH_STATUS : uint32_t {
  EfiDriverHealthStatusHealthy = 0,
  EfiDriverHealthStatusRepairRequired = 1,
  EfiDriverHealthStatusConfigurationRequired = 2,
  EfiDriverHealthStatusFailed = 3,
  EfiDriverHealthStatusReconnectRequired = 4,
  EfiDriverHealthStatusRebootRequired = 5,
};

struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;  // null ends the list
  EFI_STRING_ID StringId;
  uint64_t MessageCode;
};
static_assert(sizeof(EFI_DRIVER_HEALTH_HII_MESSAGE) == 24);

using EFI_DRIVER_HEALTH_REPAIR_NOTIFY = EFI_STATUS(EFIAPI*)(UINTN value, UINTN limit);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  EFI_STATUS(EFIAPI* GetHealthStatus)(EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller,
                                      EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
                                      EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                      EFI_HII_HANDLE* formHiiHandle);
  EFI_STATUS(EFIAPI* Repair)(EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller,
                             EFI_HANDLE child, EFI_DRIVER_HEALTH_REPAIR_NOTIFY progress);
};
