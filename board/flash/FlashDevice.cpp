#include "board/flash/FlashDevice.h"

#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/FirmwareVolume.h"

namespace board {
namespace {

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

}  // namespace

EFI_STATUS FindFlashDevice(FlashDevice& found) {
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
    const uint64_t length = AnnouncedVolumeLength(*device);
    if (length == 0) continue;
    found.blockIo = device;
    found.volumeLength = length;
    found.capacity = (device->Media->LastBlock + 1) * device->Media->BlockSize;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

}  // namespace board
