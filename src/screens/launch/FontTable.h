// The front end's typefaces: the font files of the firmware volumes, loaded once when the
// front end starts and picked by the GUID that a widget's font attribute names.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/canvas/Typeface.h"
#include "platform/Pool.h"
#include "platform/uefi/Base.h"

namespace screens {

inline constexpr size_t kFontFileCount = 4;
// The font files, in the order they are loaded: the Latin face in two weights, then the faces
// that the Latin ones fall back to for the characters they lack (ideographs and kana, then
// Hangul), each falling back to the next.
inline constexpr size_t kLatinFontFiles = 2;
inline constexpr EFI_GUID kFontFileGuids[kFontFileCount] = {
    {0x10131007, 0x9EDD, 0x469F, {0xA0, 0x7A, 0x6D, 0x87, 0x5C, 0x1F, 0xF8, 0x5F}},
    {0x5C617E2E, 0xB148, 0x41C2, {0xA6, 0xBA, 0x88, 0x6B, 0xC6, 0xA0, 0x94, 0x20}},
    {0xF1D5B606, 0xABF8, 0x4DD1, {0x93, 0xF3, 0x16, 0x5E, 0xFB, 0x07, 0xC8, 0xA1}},
    {0x7A3C9E51, 0x2D84, 0x4B6F, {0xA1, 0xC7, 0x5E, 0x09, 0xD3, 0x8B, 0x4F, 0x26}},
};

struct FontRow {
  EFI_GUID file{};
  platform::PoolPtr<uint8_t> bytes;  // the typeface reads them in place
  UINTN size = 0;
  std::unique_ptr<canvas::Typeface> typeface;
};

// Reads the files that the volumes carry; a missing or unreadable file is left out, and labels
// that ask for it fall back to the default typeface. Always SUCCESS.
EFI_STATUS LoadFontResources();
// Drops every row (typefaces first, then their bytes).
void FreeFontResources();

}  // namespace screens
