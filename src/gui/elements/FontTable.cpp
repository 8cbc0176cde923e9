#include "gui/elements/FontTable.h"

#include <cstring>
#include <memory>

#include "gui/runtime/vfs/VfsFile.h"

namespace gui {

namespace {

std::span<const FONT_ROW> gRows;
// Made on first use and kept to the end of the driver.
canvas::Typeface* gBuiltin = nullptr;
bool gBuiltinTried = false;

const canvas::Typeface* BuiltinTypeface() {
  if (!gBuiltinTried) {
    gBuiltinTried = true;
    auto files = VfsBuiltinFiles();
    if (!files.empty()) gBuiltin = canvas::Typeface::FromMemory(files[0].data).release();
  }
  return gBuiltin;
}

}  // namespace

void ResetFontTable() {
  gRows = {};
  delete gBuiltin;
  gBuiltin = nullptr;
  gBuiltinTried = false;
}

void RegisterFontRows(std::span<const FONT_ROW> rows) { gRows = rows; }

const canvas::Typeface* SelectTypeface(const EFI_GUID* fontId) {
  if (gRows.empty()) return BuiltinTypeface();
  if (fontId != nullptr) {
    for (const FONT_ROW& row : gRows)
      if (std::memcmp(&row.key, fontId, sizeof(EFI_GUID)) == 0) return row.typeface;
  }
  return gRows.front().typeface;
}

}  // namespace gui
