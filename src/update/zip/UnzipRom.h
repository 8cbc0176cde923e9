// Unpacks the downloaded firmware archive: its first member, inflated into pool memory, with
// the name its copy on a drive takes.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Pool.h"
#include "platform/uefi/Base.h"

namespace update {

inline constexpr size_t kRomFileNameLength = 128;  // UTF-16 units, the NUL included

struct UnzippedRom {
  platform::PoolPtr<uint8_t> image;
  size_t size = 0;
  // The member name's last part, the name of the copy in a drive's root.
  char16_t fileName[kRomFileNameLength] = {};
};

// EFI_VOLUME_CORRUPTED when the archive's header cannot be read, its member name gives no
// usable file name, or its data does not inflate to the announced size; EFI_CRC_ERROR for a
// CRC-32 mismatch; EFI_OUT_OF_RESOURCES when the image does not fit. `out` is untouched then.
EFI_STATUS Unzip_ROM(std::span<const uint8_t> archive, UnzippedRom& out);

}  // namespace update
