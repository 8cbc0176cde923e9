#include "engine/graphics/BootLogoCapture.h"

#include <algorithm>
#include <cstring>

#include "BuildSettings.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/graphics/LogoImage.h"
#include "engine/image/BmpLayout.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/AcpiTable.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// Room that the operating system's boot loaders expect for the logo, whatever its size.
inline constexpr uint64_t kMinLogoBitmapBytes = 0x400000;
inline constexpr uint16_t kBitsPerPixel = 24;
inline constexpr uint32_t kTableRevision = 1;
inline constexpr uint32_t kOemRevision = 0x01072009;
inline constexpr uint32_t kCreatorRevision = 0x00010013;
inline constexpr uint16_t kTableVersion = 1;
inline constexpr uint8_t kStatusDisplayed = 0x01;
inline constexpr uint8_t kImageTypeBitmap = 0;

uint8_t* AllocateBootServicesData(uint64_t size) {
  void* buffer = nullptr;
  if (EFI_ERROR(platform::BootServices().AllocatePool(EfiBootServicesData, size, &buffer)))
    return nullptr;
  std::memset(buffer, 0, size);
  return static_cast<uint8_t*>(buffer);
}

void WriteBitmap(uint8_t* file, const Pixel* pixels, uint32_t width, uint32_t height) {
  uint64_t rowBytes = BmpRowBytes(width, kBitsPerPixel);
  BMP_HEADERS headers{};
  headers.file.Signature = kBmpSignature;
  headers.file.FileSize = static_cast<uint32_t>(rowBytes * height + sizeof(BMP_HEADERS));
  headers.file.PixelOffset = sizeof(BMP_HEADERS);
  headers.info.HeaderSize = sizeof(BMP_INFO_HEADER);
  headers.info.Width = width;
  headers.info.Height = height;
  headers.info.Planes = 1;
  headers.info.BitsPerPixel = kBitsPerPixel;
  headers.info.Compression = kBmpNoCompression;
  headers.info.ImageSize = static_cast<uint32_t>(rowBytes * height);
  std::memcpy(file, &headers, sizeof(headers));
  for (uint32_t row = 0; row < height; ++row) {
    uint8_t* out = file + sizeof(BMP_HEADERS) + (height - 1 - row) * rowBytes;
    for (uint32_t column = 0; column < width; ++column) {
      const Pixel& pixel = pixels[uint64_t{row} * width + column];
      out[column * 3] = pixel.Blue;
      out[column * 3 + 1] = pixel.Green;
      out[column * 3 + 2] = pixel.Red;
    }
  }
}

void CopyText(char* field, size_t size, std::u16string_view text) {
  for (size_t i = 0; i < size && i < text.size(); ++i) field[i] = static_cast<char>(text[i]);
}

}  // namespace

uint8_t* CaptureLogoBitmap() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput();
  int64_t x = 0, y = 0, width = 0, height = 0;
  LogoBoundingBox(&x, &y, &width, &height, false);
  if (gop == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0) return nullptr;
  auto w = static_cast<uint32_t>(width);
  auto h = static_cast<uint32_t>(height);
  auto area = platform::MakePoolArray<Pixel>(uint64_t{w} * h);
  if (!area || EFI_ERROR(gop->Blt(gop, area.get(), EfiBltVideoToBltBuffer, x, y, 0, 0, w, h, 0)))
    return nullptr;
  uint64_t size = BmpRowBytes(w, kBitsPerPixel) * h + sizeof(BMP_HEADERS);
  uint8_t* file = AllocateBootServicesData(std::max(size, kMinLogoBitmapBytes));
  if (file != nullptr) WriteBitmap(file, area.get(), w, h);
  return file;
}

std::array<uint8_t, kBootLogoTableSize> BuildBootLogoTable(const void* image, uint32_t x,
                                                           uint32_t y, bool displayed) {
  BOOT_GRAPHICS_RESOURCE_TABLE table{};
  std::memcpy(table.Signature, "BGRT", 4);
  table.Length = kBootLogoTableSize;
  table.Revision = kTableRevision;
  CopyText(table.OemId, sizeof(table.OemId), build::kAcpiOemId);
  std::memcpy(table.OemTableId, "Z U L \0\0", 8);
  table.OemRevision = kOemRevision;
  std::memcpy(table.CreatorId, "ZUL ", 4);
  table.CreatorRevision = kCreatorRevision;
  table.Version = kTableVersion;
  table.Status = displayed ? kStatusDisplayed : 0;
  table.ImageType = kImageTypeBitmap;
  table.ImageAddress = reinterpret_cast<uintptr_t>(image);
  table.ImageOffsetX = x;
  table.ImageOffsetY = y;
  std::array<uint8_t, kBootLogoTableSize> bytes{};
  std::memcpy(bytes.data(), &table, sizeof(table));
  uint8_t sum = 0;
  for (uint8_t byte : bytes) sum = static_cast<uint8_t>(sum + byte);
  bytes[kBootLogoChecksumOffset] = static_cast<uint8_t>(0x100 - sum);
  return bytes;
}

void InstallBootLogoTable(const void* image, uint32_t x, uint32_t y, bool displayed) {
  auto* acpi = platform::LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>(EFI_ACPI_TABLE_PROTOCOL_GUID);
  if (acpi == nullptr) return;
  auto table = BuildBootLogoTable(image, x, y, displayed);
  UINTN key = 0;
  if (!EFI_ERROR(acpi->InstallAcpiTable(acpi, table.data(), table.size(), &key)))
    RememberBootLogoTable(table, key);
}
