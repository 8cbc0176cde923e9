// Colour sequences inside texts of the string package: ESC "[" parameters "m", also written out
// as the five characters "\x1b[" that some translated texts hold.
#pragma once

#include <string>
#include <string_view>

// The length of the sequence's introducer at `at` (2 for ESC "[", 5 for the written-out form),
// or 0 when none starts there.
size_t ColourSequenceIntroducer(std::u16string_view text, size_t at);

// The text without its colour sequences. A sequence runs from its introducer to the next "m";
// one without an "m" after it is not a sequence and stays.
std::u16string StripColourCodes(std::u16string_view text);
