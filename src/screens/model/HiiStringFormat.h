// Formats a text and sets it as one string of an HII package in every language the package has.
#pragma once

#include <cstdint>

#include "platform/uefi/Hii.h"

namespace screens {

inline constexpr size_t kFormattedStringCharacters = 2048;

// The status of the first failure: finding HII String, asking for the package's languages, or
// setting the text in one of them (the languages after it keep their text); else success.
EFI_STATUS SetHiiStringF(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* format, ...);

}  // namespace screens
