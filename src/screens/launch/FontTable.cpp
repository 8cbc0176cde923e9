#include "screens/launch/FontTable.h"

#include <array>

#include "engine/firmware_volume/ReadFvRawSection.h"
#include "gui/elements/FontTable.h"
#include "platform/Firmware.h"
#include "platform/uefi/FirmwareVolume.h"

namespace screens {
namespace {

std::array<FontRow, kFontFileCount> gFonts;
uint16_t gFontCount = 0;
std::array<gui::FONT_ROW, kFontFileCount> gLabelRows{};

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         __builtin_memcmp(a.Data4, b.Data4, sizeof(a.Data4)) == 0;
}

bool ReadFontFile(const EFI_GUID& file, platform::PoolPtr<uint8_t>& bytes, UINTN& size) {
  UINTN count = 0;
  EFI_HANDLE* volumes = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count, &volumes)))
    return false;
  size = 0;
  if (EFI_ERROR(engine::ReadFvRawSection(file, bytes, size, count, platform::AdoptPool(volumes))))
    return false;
  return bytes && size != 0;
}

}  // namespace

EFI_STATUS LoadFontResources() {
  FreeFontResources();
  for (const EFI_GUID& file : kFontFileGuids) {
    FontRow& row = gFonts[gFontCount];
    if (!ReadFontFile(file, row.bytes, row.size)) {
      row = FontRow{};
      continue;
    }
    row.typeface = canvas::Typeface::FromMemory({row.bytes.get(), row.size});
    if (!row.typeface) {
      row = FontRow{};
      continue;
    }
    row.file = file;
    ++gFontCount;
  }
  // The Latin faces fall back to the first loaded face of the others, and each of those to the
  // next one.
  auto isLatin = [](const EFI_GUID& file) {
    for (size_t i = 0; i < kLatinFontFiles; ++i)
      if (SameGuid(file, kFontFileGuids[i])) return true;
    return false;
  };
  uint16_t firstFallback = gFontCount;
  for (uint16_t i = 0; i < gFontCount && firstFallback == gFontCount; ++i)
    if (!isLatin(gFonts[i].file)) firstFallback = i;
  std::array<gui::FONT_ROW, kFontFileCount> labels{};
  for (uint16_t i = 0; i < gFontCount; ++i) {
    const bool latin = isLatin(gFonts[i].file);
    const uint16_t next = latin ? firstFallback : static_cast<uint16_t>(i + 1);
    if (next < gFontCount) gFonts[i].typeface->SetFallback(gFonts[next].typeface.get());
    labels[i] = {gFonts[i].file, gFonts[i].typeface.get()};
  }
  gLabelRows = labels;
  gui::RegisterFontRows(std::span(gLabelRows.data(), gFontCount));
  return EFI_SUCCESS;
}

void FreeFontResources() {
  gui::RegisterFontRows({});
  for (FontRow& row : gFonts) {
    row.typeface.reset();
    row.bytes.reset();
    row = FontRow{};
  }
  gFontCount = 0;
}

}  // namespace screens
