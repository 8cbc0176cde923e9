#include "board/loader/FlashVolume.h"

#include "board/flash/FlashDevice.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace board {
namespace {

constexpr UINTN kPageSize = 4096;

EFI_STATUS ReadWholeVolume(EFI_BLOCK_IO_PROTOCOL& device, uint64_t length, VolumeImage& volume) {
  const uint32_t blockSize = device.Media->BlockSize;
  const uint64_t readSize = (length + blockSize - 1) / blockSize * blockSize;
  const UINTN pageCount = (readSize + kPageSize - 1) / kPageSize;
  EFI_PHYSICAL_ADDRESS pages = 0;
  EFI_STATUS status = platform::BootServices().AllocatePages(AllocateAnyPages, EfiBootServicesData,
                                                             pageCount, &pages);
  if (EFI_ERROR(status)) return status;
  status = device.ReadBlocks(&device, device.Media->MediaId, 0, readSize,
                             reinterpret_cast<void*>(pages));
  if (EFI_ERROR(status)) {
    platform::BootServices().FreePages(pages, pageCount);
    return status;
  }
  volume.data = reinterpret_cast<const void*>(pages);
  volume.size = length;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ReadFlashVolume(VolumeImage& volume) {
  FlashDevice device;
  EFI_STATUS status = FindFlashDevice(device);
  if (EFI_ERROR(status)) return status;
  return ReadWholeVolume(*device.blockIo, device.volumeLength, volume);
}

}  // namespace board
