// Pushing new contents of a variable into the copy that the form browser holds, so that open
// forms show them without a reload.
#pragma once

#include "platform/uefi/Base.h"

// Reads the browser's configuration of the variable, turns it into a request, has
// Configuration Routing encode `data` for it and stores the result in the browser. NOT_FOUND
// without Form Browser 2 or Configuration Routing; the browser's or the routing's failure.
EFI_STATUS UpdateBrowserVariable(UINTN size, const void* data, const EFI_GUID* vendor,
                                 const char16_t* name);
