// The display width of a text, from the glyph widths of the platform's HII font.
#pragma once

#include "platform/uefi/Base.h"

// Width units per text column: MeasureStringWidth gives (pixels / 8) * 19, so callers divide
// by 19 to get columns; a narrow glyph is one column and a wide glyph two.
inline constexpr uint64_t kWidthUnitsPerColumn = 19;

// The width of `text` in the unit above; 0 for null. Stops at the first character whose glyph
// cannot be fetched and gives the width measured so far.
uint64_t MeasureStringWidth(const char16_t* text);

// Frees the cache of glyph widths; the next measure fetches them again.
void ReleaseGlyphWidths();
