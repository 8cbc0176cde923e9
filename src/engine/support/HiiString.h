// The texts of HII string packages: the engine's own (nine languages) and those of other
// drivers, fetched in the best language the package has.
#pragma once

#include <cstdint>
#include <string>

#include "platform/uefi/Hii.h"

// The handle value that stands for the engine's own string package wherever an HII handle is
// taken below.
inline constexpr uintptr_t OWN_HII_HANDLE_VALUE = UINTPTR_MAX;
inline EFI_HII_HANDLE OwnHiiHandle() {
  // NOLINTNEXTLINE(performance-no-int-to-ptr): a marker value, never dereferenced
  return reinterpret_cast<EFI_HII_HANDLE>(OWN_HII_HANDLE_VALUE);
}

// Records the handle under which the engine's own package list was registered (null: none).
void SetEngineHiiHandle(EFI_HII_HANDLE handle);
EFI_HII_HANDLE EngineHiiHandle();

// A new ASCII ';'-list of the package's languages, or null.
char* ReadHiiLanguages(EFI_HII_HANDLE handle);

// GetString in each language of `languages` in turn while the answer is INVALID_LANGUAGE. The
// list is cut into its codes in place.
EFI_STATUS ReadHiiStringAnyLanguage(char* languages, EFI_HII_STRING_PROTOCOL* hii,
                                    EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size,
                                    char16_t* buffer);

// Reads a string into the caller's buffer of *size bytes (a null buffer with size 0 asks for
// the size) in the best language of the package for the platform language, re-read first;
// then en-US, then the package's first language. NOT_FOUND without HII String, without
// languages or without a match.
EFI_STATUS ReadHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size, char16_t* buffer);
// As ReadHiiString, with `language` tried first (a null language finds nothing) and the
// platform language as it was last read.
EFI_STATUS ReadHiiStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language,
                                   UINTN* size, char16_t* buffer);

// A new copy of a string in `language` (UCS-2, may be null: the engine's current language,
// which is PlatformLang until the user chooses another), falling back to the build's default
// language and en-US when the string is missing there. Null when nothing can be found.
char16_t* HiiGetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* language);
// A string of the engine's own package in the current language; empty when there is none.
std::u16string OwnString(EFI_STRING_ID id);
