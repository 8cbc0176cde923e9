// The typefaces that labels draw with. The screens register the rows of their font table once
// the fonts are loaded; a label asks for the row whose key equals its font id, falls back to
// the first row, and before any row exists draws with the built-in font.
#pragma once

#include <span>

#include "gui/canvas/Typeface.h"
#include "platform/uefi/Base.h"

namespace gui {

struct FONT_ROW {
  EFI_GUID key;
  const canvas::Typeface* typeface;
};

// The rows stay the caller's and must outlive their registration; an empty span withdraws them.
void RegisterFontRows(std::span<const FONT_ROW> rows);
// Null only when no row is registered and the built-in font cannot be read.
const canvas::Typeface* SelectTypeface(const EFI_GUID* fontId);
// Forgets the rows and the built-in typeface (host tests, before the firmware goes).
void ResetFontTable();

}  // namespace gui
