// Small images and a table-installing ACPI service for the drawing tests.
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "engine/image/BmpLayout.h"
#include "platform/uefi/AcpiTable.h"
#include "platform/uefi/GraphicsOutput.h"
#include "tests/firmware/FakeFirmware.h"

namespace graphics_test {

// A 24-bit bitmap of one colour.
inline std::vector<uint8_t> SolidBmp(uint32_t width, uint32_t height,
                                     EFI_GRAPHICS_OUTPUT_BLT_PIXEL colour) {
  // Bitmap rows are padded to a multiple of 4 bytes: 30 pixels take 90 bytes and are stored as 92.
  // The padding stays zero.
  uint64_t rowBytes = BmpRowBytes(width, 24);
  std::vector<uint8_t> file(sizeof(BMP_HEADERS) + rowBytes * height);
  BMP_HEADERS headers{};
  headers.file.Signature = kBmpSignature;
  headers.file.PixelOffset = sizeof(BMP_HEADERS);
  headers.info = {sizeof(BMP_INFO_HEADER), width, height, 1, 24, 0, 0, 0, 0, 0, 0};
  std::memcpy(file.data(), &headers, sizeof(headers));
  // A bitmap of positive height stores its bottom row first. With a single colour the order makes
  // no difference, so y simply counts stored rows.
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = &file[sizeof(BMP_HEADERS) + y * rowBytes + x * 3];
      p[0] = colour.Blue, p[1] = colour.Green, p[2] = colour.Red;
    }
  return file;
}

// Keeps every table installed, by key, as the operating system would find them.
class FakeAcpiTables {
 public:
  // The firmware is given a pointer into this object, so the object must not be copied or moved,
  // and it must be destroyed before the firmware it refers to.
  explicit FakeAcpiTables(fake::FakeFirmware& firmware) : firmware_(firmware) {
    protocol_.self = this;
    firmware_.Install(&handle_, EFI_ACPI_TABLE_PROTOCOL_GUID, &protocol_.acpi);
  }
  ~FakeAcpiTables() { firmware_.Uninstall(handle_, EFI_ACPI_TABLE_PROTOCOL_GUID, &protocol_.acpi); }

  std::vector<std::pair<UINTN, std::vector<uint8_t>>> tables;

 private:
  // The protocol has to stay the first member: Of casts the protocol pointer the caller passes
  // back to the Wrapper around it, which works only while both have the same address.
  struct Wrapper {
    EFI_ACPI_TABLE_PROTOCOL acpi{Install, Uninstall};
    FakeAcpiTables* self;
  };
  static FakeAcpiTables& Of(EFI_ACPI_TABLE_PROTOCOL* p) {
    return *reinterpret_cast<Wrapper*>(p)->self;
  }
  static EFI_STATUS EFIAPI Install(EFI_ACPI_TABLE_PROTOCOL* p, const void* table, UINTN size,
                                   UINTN* key) {
    auto& self = Of(p);
    *key = ++self.nextKey_;
    // The bytes are copied, so the caller may free or change its own table afterwards. Keys count
    // up from 1 and are not reused after an uninstall.
    const auto* bytes = static_cast<const uint8_t*>(table);
    self.tables.emplace_back(*key, std::vector<uint8_t>(bytes, bytes + size));
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Uninstall(EFI_ACPI_TABLE_PROTOCOL* p, UINTN key) {
    auto& self = Of(p);
    // A key that matches no entry removes nothing and still gives success.
    std::erase_if(self.tables, [&](const auto& entry) { return entry.first == key; });
    return EFI_SUCCESS;
  }

  fake::FakeFirmware& firmware_;
  EFI_HANDLE handle_ = nullptr;
  Wrapper protocol_;
  UINTN nextKey_ = 0;
};

}  // namespace graphics_test
