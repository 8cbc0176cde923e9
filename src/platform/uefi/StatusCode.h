// The status-code runtime protocol: progress, error and debug reports with typed extended data.
#pragma once

#include "platform/uefi/Base.h"

// The GUID itself lives with the other standard GUIDs (Guids.h).
inline constexpr uint32_t EFI_DEBUG_CODE = 3;

struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  EFI_GUID Type;
};
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

inline constexpr EFI_GUID EFI_STATUS_CODE_DATA_TYPE_STRING_GUID = {
    0x92D11080, 0x496F, 0x4D95, {0xBE, 0x7E, 0x03, 0x74, 0x88, 0x38, 0x2B, 0x0A}};

enum EFI_STRING_TYPE : uint32_t { EfiStringAscii, EfiStringUnicode, EfiStringToken };

struct EFI_STATUS_CODE_STRING_DATA {
  EFI_STATUS_CODE_DATA DataHeader;
  EFI_STRING_TYPE StringType;
  const char* Ascii;
};
static_assert(offsetof(EFI_STATUS_CODE_STRING_DATA, StringType) == 20);
static_assert(offsetof(EFI_STATUS_CODE_STRING_DATA, Ascii) == 24);

struct EFI_STATUS_CODE_PROTOCOL {
  EFI_STATUS(EFIAPI* ReportStatusCode)(uint32_t type, uint32_t value, uint32_t instance,
                                       const EFI_GUID* callerId, EFI_STATUS_CODE_DATA* data);
};
