// Form Browser 2: shows form sets and lends drivers the browser's copy of their variables.
#pragma once

#include "platform/uefi/Guids.h"
#include "platform/uefi/Hii.h"

struct EFI_SCREEN_DESCRIPTOR {
  UINTN LeftColumn;
  UINTN RightColumn;
  UINTN TopRow;
  UINTN BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  EFI_STATUS(EFIAPI* SendForm)(const EFI_FORM_BROWSER2_PROTOCOL* self,
                               const EFI_HII_HANDLE* handles, UINTN handleCount,
                               const EFI_GUID* formSetGuid, uint16_t formId,
                               const EFI_SCREEN_DESCRIPTOR* screenDimensions, UINTN* actionRequest);
  // The results string carries no routing header; its size is in bytes.
  EFI_STATUS(EFIAPI* BrowserCallback)(const EFI_FORM_BROWSER2_PROTOCOL* self,
                                      UINTN* resultsDataSize, char16_t* resultsData,
                                      BOOLEAN retrieveData, const EFI_GUID* variableGuid,
                                      const char16_t* variableName);
};
