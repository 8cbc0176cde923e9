// The board's flash chip, as the machine models it: a whole block device whose content is the
// firmware volume image, header first.
#pragma once

#include "platform/uefi/Base.h"

namespace board {

struct VolumeImage {
  const void* data = nullptr;
  UINTN size = 0;
};

// Finds the flash device and reads its volume into page-aligned memory that stays allocated for
// the life of the machine, as the dispatcher keeps reading the volume after it was handed over.
EFI_STATUS ReadFlashVolume(VolumeImage& volume);

}  // namespace board
