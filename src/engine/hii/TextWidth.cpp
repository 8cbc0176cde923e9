#include "engine/hii/TextWidth.h"

#include <utility>

#include "engine/hii/HiiProtocols.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"

namespace {

constexpr uint64_t kPixelsPerNarrowGlyph = 8;
constexpr size_t kCodeUnits = 0x10000;

// Each glyph's width in pixels, fetched once: 0 means not measured yet. Kept for the life of
// the driver.
platform::PerBinding<uint8_t*> gGlyphWidths;

uint8_t* GlyphWidths() {
  uint8_t*& table = gGlyphWidths.Get();
  if (table == nullptr) table = platform::MakePoolArray<uint8_t>(kCodeUnits).release();
  return table;
}

// Records the width of the glyph of `character` in the table. A character the font has no
// image for is measured as a space, recorded under the space's entry, so that it stays
// unmeasured and is asked for again next time.
EFI_STATUS MeasureGlyph(EFI_HII_FONT_PROTOCOL* font, uint8_t* widths, char16_t& character) {
  EFI_IMAGE_OUTPUT* image = nullptr;
  EFI_STATUS status = font->GetGlyph(font, character, nullptr, &image, nullptr);
  if (image == nullptr && !EFI_ERROR(status)) {
    character = u' ';
    if (widths[character] != 0) return EFI_SUCCESS;
    status = font->GetGlyph(font, character, nullptr, &image, nullptr);
  }
  if (image != nullptr) {
    widths[character] = static_cast<uint8_t>(image->Width);
    platform::FreePoolMemory(image->Image.Bitmap);
    platform::FreePoolMemory(image);
  }
  return status;
}

}  // namespace

uint64_t MeasureStringWidth(const char16_t* text) {
  if (text == nullptr) return 0;
  // The screen code measures every cell it writes; the font is located only until it is found.
  if (HiiProtocols().font == nullptr && EFI_ERROR(LocateHiiProtocols())) return 0;
  EFI_HII_FONT_PROTOCOL* font = HiiProtocols().font;
  uint8_t* widths = GlyphWidths();
  if (widths == nullptr) return 0;
  uint64_t pixels = 0;
  for (const char16_t* c = text; *c != u'\0'; ++c) {
    char16_t measured = *c;
    if (widths[measured] == 0 && EFI_ERROR(MeasureGlyph(font, widths, measured))) break;
    // Unsigned: a glyph wider than 127 pixels adds its whole width.
    pixels += widths[measured];
  }
  return pixels / kPixelsPerNarrowGlyph * kWidthUnitsPerColumn;
}

void ReleaseGlyphWidths() { platform::FreePoolMemory(std::exchange(gGlyphWidths.Get(), nullptr)); }
