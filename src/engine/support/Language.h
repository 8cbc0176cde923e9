// Language codes: the platform's language, the language the engine fetches its texts in, and
// the choice of the best match among the languages a package carries.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/uefi/Base.h"

// The ASCII value of the PlatformLang variable, read on first use or whenever `reread` is set;
// "en-US" when it cannot be read. The text belongs to the library.
const char* GetPlatformLanguage(bool reread);

// The language the engine's texts are fetched in when a caller names none: empty until it is
// loaded from PlatformLang or set by the front end after the user chose a language.
std::string_view CachedLanguage();
// Stores `code` as that language. A code that does not fit the cache is not stored (the cache
// is emptied, so that the next lookup reads PlatformLang again) and false is returned.
bool SetCachedLanguage(std::string_view code);

// A new ASCII copy of the best entry of `supported` (codes separated by ';') for the preferred
// codes, tried in order up to the first null. For one code, an entry that it is a prefix of
// (or equal to) wins at once; else the last entry with the same primary language (the part
// before '-'). Null when no preferred code matches.
char* SelectBestLanguage(const char* supported, std::initializer_list<const char*> preferred);
