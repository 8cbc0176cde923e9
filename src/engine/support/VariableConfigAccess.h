// HII Configuration Access for a var store that is kept as an NVRAM variable: a driver whose
// forms edit such a variable can install this pair as its ExtractConfig and RouteConfig. The
// variable is the one that the string's GUID= and NAME= name.
#pragma once

#include "platform/uefi/HiiConfig.h"

// Answers a request for the variable through BlockToConfig; a request that names no OFFSET=
// asks for the whole variable. INVALID_PARAMETER with *progress at the failing position for a
// string without GUID= (32 digits) and &NAME=.
EFI_STATUS EFIAPI VariableExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                        const char16_t* request, char16_t** progress,
                                        char16_t** results);

// Applies a configuration to the variable through ConfigToBlock and writes it back with the
// attributes it had (non-volatile and boot-service access for a new one).
EFI_STATUS EFIAPI VariableRouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL* self,
                                      const char16_t* configuration, char16_t** progress);
