// Component names: the names that drivers give themselves and the controllers they manage.
// Component Name 2 takes RFC 4646 language codes, the older Component Name ISO 639-2 ones; both
// have the same slots.
#pragma once

#include "platform/uefi/Base.h"

inline constexpr EFI_GUID EFI_COMPONENT_NAME2_PROTOCOL_GUID = {
    0x6A7A5CFF, 0xE8D9, 0x4F70, {0xBA, 0xDA, 0x75, 0xAB, 0x30, 0x25, 0xCE, 0x14}};
inline constexpr EFI_GUID EFI_COMPONENT_NAME_PROTOCOL_GUID = {
    0x107A772C, 0xD5E1, 0x11D4, {0x9A, 0x46, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_COMPONENT_NAME2_PROTOCOL {
  EFI_STATUS(EFIAPI* GetDriverName)(EFI_COMPONENT_NAME2_PROTOCOL* self, const char* language,
                                    char16_t** driverName);
  EFI_STATUS(EFIAPI* GetControllerName)(EFI_COMPONENT_NAME2_PROTOCOL* self, EFI_HANDLE controller,
                                        EFI_HANDLE child, const char* language,
                                        char16_t** controllerName);
  const char* SupportedLanguages;
};
using EFI_COMPONENT_NAME_PROTOCOL = EFI_COMPONENT_NAME2_PROTOCOL;
