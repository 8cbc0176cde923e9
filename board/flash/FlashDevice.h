// The board's flash chip, as the machine models it: a whole block device whose content is the
// firmware volume image, header first. The loader reads it at power-on; the flash driver writes
// a new image over it.
#pragma once

#include "platform/uefi/BlockIo.h"

namespace board {

struct FlashDevice {
  EFI_BLOCK_IO_PROTOCOL* blockIo = nullptr;
  uint64_t volumeLength = 0;  // what the volume header at the start announces
  uint64_t capacity = 0;      // bytes
};

// The first whole, present block device whose first block holds a firmware-volume header with
// a length that fits the device. EFI_NOT_FOUND when there is none.
EFI_STATUS FindFlashDevice(FlashDevice& device);

}  // namespace board
