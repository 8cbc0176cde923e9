// A firmware image of any content, searched for a file's section the way the update utility
// looks for an image's flash driver.
#include <vector>

#include "platform/uefi/SectionExtraction.h"
#include "tests/firmware/FakeFirmware.h"
#include "update/image/FirmwareImageSearch.h"

namespace {

constexpr EFI_GUID kWanted = {0x97AF1D95, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Standard decompression that never succeeds: stored and LZMA sections are the ones unpacked.
EFI_STATUS EFIAPI NoInfo(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t, uint32_t*, uint32_t*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI NoDecompress(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t, void*, uint32_t,
                               void*, uint32_t) {
  return EFI_UNSUPPORTED;
}

fake::FakeFirmware& Firmware() {
  static fake::FakeFirmware firmware;
  static EFI_DECOMPRESS_PROTOCOL decompress{NoInfo, NoDecompress};
  static bool installed = [] {
    EFI_HANDLE handle = nullptr;
    return firmware.Install(&handle, EFI_DECOMPRESS_PROTOCOL_GUID, &decompress) == EFI_SUCCESS;
  }();
  (void)installed;
  return firmware;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Firmware();
  // A copy of exactly `size` bytes, so that the sanitizer sees any read past the image.
  std::vector<uint8_t> image(data, data + size);
  update::FirmwareImageSearch search;
  std::span<const uint8_t> section;
  search.FindSectionInImage(image, &kWanted, EFI_SECTION_PE32, &section);
  search.FindSectionInImage(image, nullptr, EFI_SECTION_PE32, &section);
  return 0;
}
