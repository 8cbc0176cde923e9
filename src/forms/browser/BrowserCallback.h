// The browser's copy of a driver's variables, lent to the driver from inside a call that the
// engine made to it (a question callback, ExtractConfig or RouteConfig).
#pragma once

#include "platform/uefi/FormBrowser.h"

namespace forms {

// Form Browser 2 BrowserCallback. UNSUPPORTED outside a call into a driver; NOT_FOUND for an
// unknown var store; BUFFER_TOO_SMALL with the size needed. A store changes only the edited
// cache: each block lands at its own offset and the other bytes stay.
EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL* self, UINTN* resultsDataSize,
                                  char16_t* resultsData, BOOLEAN retrieveData,
                                  const EFI_GUID* variableGuid, const char16_t* variableName);

}  // namespace forms
