// Setting or adding a string of an HII package in the language that best matches a given one.
#pragma once

#include "platform/uefi/Hii.h"

inline constexpr uint16_t kNoStringId = 0xFFFF;

// Id nonzero: sets that string; id 0: adds a new one. The language is an RFC 4646 code matched
// against the package's own languages. Returns the id set or added, or 0xFFFF on failure.
uint16_t SetHiiString(EFI_HII_HANDLE package, uint16_t id, const char16_t* language,
                      const char16_t* text);
