// A test driver dispatched after the engine: draws the board's boot logo from the volume as the
// logo screen does, collects it for the operating system and reports on the debug port what
// the machine's ACPI tables then hold, so that machine tests can look at the screen and the
// table together.
#include <cstring>

#include "engine/console/ConsoleScreen.h"
#include "engine/firmware_volume/ReadFvRawSection.h"
#include "engine/graphics/BootLogoCapture.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/LogoImage.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/graphics/TextPostScreen.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/FirmwareVolume.h"

namespace {

constexpr EFI_GUID kBootLogoFile = {
    0x7BB28B99, 0x61BB, 0x11D5, {0x9A, 0x5D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kAcpi20Table = {
    0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};

// The engine's BGRT among the tables of the XSDT, or null. The platform may publish one of its
// own for its logo; the engine's carries its own OEM table id.
const uint8_t* FindBootLogoTable() {
  const auto* rsdp = static_cast<const uint8_t*>(platform::FindConfigurationTable(kAcpi20Table));
  if (rsdp == nullptr) return nullptr;
  uint64_t xsdtAddress = 0;
  std::memcpy(&xsdtAddress, rsdp + 24, 8);
  const auto* xsdt = reinterpret_cast<const uint8_t*>(xsdtAddress);
  uint32_t length = 0;
  std::memcpy(&length, xsdt + 4, 4);
  for (uint32_t at = 36; at + 8 <= length; at += 8) {
    uint64_t entry = 0;
    std::memcpy(&entry, xsdt + at, 8);
    const auto* table = reinterpret_cast<const uint8_t*>(entry);
    if (std::memcmp(table, "BGRT", 4) == 0 && std::memcmp(table + 16, "Z U L ", 6) == 0)
      return table;
  }
  return nullptr;
}

void ReportBootLogoTable(const char* when) {
  const uint8_t* table = FindBootLogoTable();
  platform::Trace("graphics probe: ");
  platform::Trace(when);
  if (table == nullptr) {
    platform::Trace(" no BGRT\n");
    return;
  }
  uint8_t sum = 0;
  for (size_t i = 0; i < kBootLogoTableSize; ++i) sum = static_cast<uint8_t>(sum + table[i]);
  platform::TraceHex(" BGRT status ", table[kBootLogoStatusOffset]);
  platform::TraceHex("graphics probe: BGRT sum ", sum);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  SetGraphicsModeNearest(1024, 768);
  ClearGraphicsScreen();
  UINTN count = 0;
  EFI_HANDLE* volumes = nullptr;
  platform::BootServices().LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID,
                                              nullptr, &count, &volumes);
  platform::PoolPtr<uint8_t> logo;
  UINTN size = 0;
  EFI_STATUS status =
      engine::ReadFvRawSection(kBootLogoFile, logo, size, count, platform::AdoptPool(volumes));
  platform::TraceHex("graphics probe: logo read ", status);
  if (EFI_ERROR(status)) return EFI_SUCCESS;

  gLogoImageCount = 1;
  uint64_t width = 0, height = 0;
  status = DrawImage(logo.get(), size, PlacementCentre, 0, 0, false, &width, &height);
  platform::TraceHex("graphics probe: logo drawn ", status);
  platform::TraceHex("graphics probe: logo width ", width);
  platform::TraceHex("graphics probe: logo height ", height);
  int64_t x = 0, y = 0, w = 0, h = 0;
  LogoBoundingBox(&x, &y, &w, &h, false);
  platform::TraceHex("graphics probe: logo x ", static_cast<uint64_t>(x));
  platform::TraceHex("graphics probe: logo y ", static_cast<uint64_t>(y));
  uint8_t* bitmap = CaptureLogoBitmap();
  gLogoImageCount = 0;
  if (bitmap == nullptr) {
    platform::Trace("graphics probe: no capture\n");
    return EFI_SUCCESS;
  }
  InstallBootLogoTable(bitmap, static_cast<uint32_t>(x), static_cast<uint32_t>(y), true);
  ReportBootLogoTable("shown");
  MarkBootLogoRemoved();
  MarkBootLogoRemoved();
  ReportBootLogoTable("removed");
  // The logo stays a while for the screenshot; then the text POST screen with the small logo
  // above it.
  platform::Trace("graphics probe: logo on screen\n");
  platform::BootServices().Stall(3'000'000);
  AllocateScreenBuffers(nullptr);
  SetUpTextPostScreen();
  platform::Trace("graphics probe: done\n");
  return EFI_SUCCESS;
}
