// The languages the platform offers (PlatformLangCodes), and adding a text to a string package
// in every one of them, so that an id made at run time reads the same whatever the language.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/Hii.h"

struct PLATFORM_LANGUAGE_ENTRY {
  std::vector<char> asciiCode;  // "en-US" with its NUL
  std::u16string code;
  std::u16string name;       // the language's own name, as the engine's package has it
  uint16_t nameId = 0xFFFF;  // that name as a string of the engine's package in every language
};

extern std::vector<PLATFORM_LANGUAGE_ENTRY> gPlatformLanguages;

// Rebuilds the list from PlatformLangCodes; else from PlatformLang alone; else "en-US". Empty
// codes (a ';' first, doubled or last) are left out. The languages of the engine's own package
// that the platform does not list follow, in the package's order.
void BuildPlatformLanguageList();

// A new string holding `text` in every platform language of the package (the engine's own for
// OwnHiiHandle()); its id, or 0xFFFF when no language takes it. Languages the package does not
// carry are passed over. The list is built first when it is still empty.
uint16_t AddStringInAllLanguages(EFI_HII_HANDLE package, const char16_t* text);
// Sets string `id` to `text` in every platform language; id 0 adds a new string as above. The
// id in force, or 0xFFFF when no language took it.
uint16_t SetStringAllLanguagesText(EFI_HII_HANDLE package, uint16_t id, const char16_t* text);

// The platform may put PlatformLang back to one of its own languages as it starts when the
// language chosen in setup is not among them. The choice is therefore kept in a variable of our
// own too, and given back to PlatformLang at the next start when the platform dropped it.
void KeepChosenLanguage(const void* code, size_t size);
void RestoreChosenLanguage();
