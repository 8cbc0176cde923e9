// The copy of a downloaded file onto USB sticks: into the root of every volume whose device
// is a USB port of the root bridge, replacing an older file of the same name.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Base.h"

namespace update {

// The name of the archive's copy when it is not unpacked.
inline constexpr char16_t kDownloadCopyName[] = u"Download.zip";

// `name` is a plain file name, no directory: anything else is EFI_INVALID_PARAMETER.
// EFI_NOT_FOUND when no stick is found; otherwise the first failure, every stick still tried.
EFI_STATUS CopyFileToUSB(std::span<const uint8_t> bytes, const char16_t* name);

}  // namespace update
