// Finding a firmware file, and a section of it, inside a whole firmware image held in memory:
// through the image's volumes, volume-image files, GUID-defined and compressed sections. The
// image is only read; bytes unpacked on the way belong to the search, and a section found
// inside them stays valid for as long as the search object lives.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Pool.h"
#include "platform/uefi/FirmwareVolume.h"

namespace update {

class FirmwareImageSearch {
 public:
  // The firmware file named `name` (header included) in the first volume of `image` that holds
  // it, looking inside volume-image files too. EFI_NOT_FOUND when no volume has it.
  EFI_STATUS FindFfsFileInFvs(std::span<const uint8_t> image, const EFI_GUID& name,
                              std::span<const uint8_t>* file);

  // The first section of `type` (header included). With `file`, among that file's sections;
  // without, `image` itself is read as a run of sections. EFI_NOT_FOUND when there is none.
  EFI_STATUS FindSectionInImage(std::span<const uint8_t> image, const EFI_GUID* file,
                                EFI_SECTION_TYPE type, std::span<const uint8_t>* section);

  // Unpacks a compression section and looks for a section of `type` among the unpacked ones.
  EFI_STATUS DecompressFfsSection(std::span<const uint8_t> compressionSection,
                                  EFI_SECTION_TYPE type, std::span<const uint8_t>* section);

 private:
  class Nesting;

  EFI_STATUS FindFileInVolume(std::span<const uint8_t> volume, const EFI_GUID& name,
                              std::span<const uint8_t>* file);
  EFI_STATUS FindSectionInRun(std::span<const uint8_t> run, EFI_SECTION_TYPE type,
                              std::span<const uint8_t>* section);
  EFI_STATUS ExtractGuidedSection(std::span<const uint8_t> section, EFI_SECTION_TYPE type,
                                  std::span<const uint8_t>* found);
  // Room for `size` more unpacked bytes, from the search's whole budget; null when it is spent
  // or the pool is exhausted.
  uint8_t* ReserveUnpacked(uint64_t size);
  bool KeepUnpacked(platform::PoolPtr<uint8_t> buffer, uint64_t size);

  std::vector<platform::PoolPtr<uint8_t>> unpacked_;
  uint64_t unpackedBytes_ = 0;
  unsigned depth_ = 0;
};

}  // namespace update
