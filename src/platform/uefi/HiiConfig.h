// HII configuration: the routing protocol that turns configuration strings into blocks and back,
// and the access protocol that a driver offers for its own var stores.
#pragma once

#include "platform/uefi/Hii.h"

inline constexpr EFI_GUID EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID = {
    0x330D4706, 0xF2A0, 0x4E4F, {0xA3, 0x69, 0xB6, 0x6F, 0xA8, 0xD5, 0x43, 0x85}};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  EFI_STATUS(EFIAPI* ExtractConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                                    const char16_t* request, char16_t** progress,
                                    char16_t** results);
  EFI_STATUS(EFIAPI* ExportConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, char16_t** results);
  EFI_STATUS(EFIAPI* RouteConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                                  const char16_t* configuration, char16_t** progress);
  EFI_STATUS(EFIAPI* BlockToConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                                    const char16_t* request, const uint8_t* block, UINTN blockSize,
                                    char16_t** config, char16_t** progress);
  EFI_STATUS(EFIAPI* ConfigToBlock)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                                    const char16_t* configResponse, uint8_t* block,
                                    UINTN* blockSize, char16_t** progress);
  EFI_STATUS(EFIAPI* GetAltConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self,
                                   const char16_t* configResponse, const EFI_GUID* guid,
                                   const char16_t* name, const EFI_DEVICE_PATH_PROTOCOL* path,
                                   const uint16_t* altCfgId, char16_t** altConfigResponse);
};

union EFI_IFR_TYPE_VALUE;
using EFI_BROWSER_ACTION = UINTN;
using EFI_BROWSER_ACTION_REQUEST = UINTN;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  EFI_STATUS(EFIAPI* ExtractConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                    const char16_t* request, char16_t** progress,
                                    char16_t** results);
  EFI_STATUS(EFIAPI* RouteConfig)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                  const char16_t* configuration, char16_t** progress);
  EFI_STATUS(EFIAPI* Callback)(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                               EFI_BROWSER_ACTION action, uint16_t questionId, uint8_t type,
                               EFI_IFR_TYPE_VALUE* value,
                               EFI_BROWSER_ACTION_REQUEST* actionRequest);
};
