#include "board/loader/FlashVolume.h"

#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/FirmwareVolume.h"

namespace board {
namespace {

constexpr UINTN kPageSize = 4096;
constexpr size_t kSignatureOffset = offsetof(EFI_FIRMWARE_VOLUME_HEADER, Signature);
constexpr size_t kLengthOffset = offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength);

// The volume length that the device's first block announces, or 0 when it holds no volume.
uint64_t AnnouncedVolumeLength(EFI_BLOCK_IO_PROTOCOL& device) {
  const EFI_BLOCK_IO_MEDIA& media = *device.Media;
  if (!media.MediaPresent || media.LogicalPartition || media.BlockSize < 512) return 0;
  auto block = platform::MakePoolArray<uint8_t>(media.BlockSize);
  if (!block ||
      EFI_ERROR(device.ReadBlocks(&device, media.MediaId, 0, media.BlockSize, block.get())))
    return 0;
  platform::ByteReader header(block.get(), media.BlockSize);
  if (header.Read<uint32_t>(kSignatureOffset) != EFI_FVH_SIGNATURE) return 0;
  uint64_t length = header.Read<uint64_t>(kLengthOffset).value_or(0);
  uint64_t deviceSize = (media.LastBlock + 1) * media.BlockSize;
  if (length < sizeof(EFI_FIRMWARE_VOLUME_HEADER) || length > deviceSize) return 0;
  return length;
}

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
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_BLOCK_IO_PROTOCOL_GUID, nullptr, &count, &handles);
  if (EFI_ERROR(status)) return status;
  auto owned = platform::AdoptPool(handles);
  for (UINTN i = 0; i < count; ++i) {
    auto* device =
        platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handles[i], EFI_BLOCK_IO_PROTOCOL_GUID);
    if (device == nullptr) continue;
    uint64_t length = AnnouncedVolumeLength(*device);
    if (length != 0) return ReadWholeVolume(*device, length, volume);
  }
  return EFI_NOT_FOUND;
}

}  // namespace board
