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

struct EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};
struct __attribute__((packed)) EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};
struct __attribute__((packed)) EFI_HII_REF {
  uint16_t QuestionId;
  uint16_t FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};

// The value a question callback receives. A buffer question's bytes follow from the start and
// may run past the union, which the caller sizes for them.
union EFI_IFR_TYPE_VALUE {
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  BOOLEAN b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
  EFI_HII_REF ref;
};
static_assert(sizeof(EFI_HII_REF) == 22);
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 24);  // 22 bytes of fields, aligned for the u64

using EFI_BROWSER_ACTION = UINTN;
using EFI_BROWSER_ACTION_REQUEST = UINTN;

inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;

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
