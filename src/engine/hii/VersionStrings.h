// The version numbers and the build year filled into the title and version strings of the
// engine's own package, so that the setup screens' title and status lines show them.
#pragma once

#include <cstdint>

// In each language of the package; a language whose string is missing ends the walk, and the
// languages after it keep the unformatted text.
void FormatVersionStrings();
// The year's decimal digits read as hexadecimal ones (2024 gives 0x2024), so that "%04x"
// prints the year.
uint32_t YearAsHexDigits(uint32_t year);
