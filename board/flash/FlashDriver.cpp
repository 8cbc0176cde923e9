// The board's flash driver: the flash interface over the board's flash chip. The firmware's own
// volume carries it (dispatched at power-on), and so does every firmware image built for the
// board, whose copy the update utility starts in place of the running one: its Verify judges
// the image it came with, its Flash writes that image over the chip and reads it back.
#include <cstring>

#include "BuildSettings.h"
#include "board/flash/FlashDevice.h"
#include "engine/support/FirmwareVersion.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/FirmwareVolume.h"
#include "platform/uefi/Flash.h"

namespace {

// Written and read back a piece at a time, so that the progress counter moves.
constexpr uint64_t kChunkSize = 64 * 1024;
constexpr UINTN kPageSize = 4096;
constexpr uint8_t kErasedByte = 0xFF;

constexpr char kNotAVolume[] = "The image is not a firmware volume of this board.";
constexpr char kTooLarge[] = "The image does not fit the flash.";
constexpr char kNoDevice[] = "The flash device was not found.";
constexpr char kNoMemory[] = "Out of memory.";
constexpr char kWriteFailed[] = "Writing the flash failed.";
constexpr char kReadBackFailed[] = "The flash did not read back what was written.";

// The model as ASCII: the board's name from the build settings.
struct ModelText {
  char text[64] = {};
  constexpr ModelText() {
    size_t i = 0;
    for (; i + 1 < sizeof(text) && i < build::kBoardName.size(); ++i)
      text[i] = static_cast<char>(build::kBoardName[i]);
  }
};
constexpr ModelText kModel;

uint32_t gControl = 0;
uint32_t gProgress = 0;
FLASH_IMAGE_INFO gInfo = {};
FLASH_INTERFACE gFlash = {};

uint32_t Fail(const char* why) {
  gInfo.ErrorText = why;
  platform::Trace("board: flash: ");
  platform::Trace(why);
  platform::Trace("\n");
  return 1;
}

uint16_t HeaderChecksum(const uint8_t* header, uint16_t length) {
  uint16_t sum = 0;
  for (uint16_t i = 0; i + 1 < length; i += 2) {
    uint16_t word = 0;
    std::memcpy(&word, header + i, sizeof(word));
    sum = static_cast<uint16_t>(sum + word);
  }
  return sum;
}

// The length of the volume that starts the image, after checking its header; 0 when the image
// is not a volume.
uint64_t VolumeLength(const void* image) {
  if (image == nullptr) return 0;
  const auto* bytes = static_cast<const uint8_t*>(image);
  EFI_FIRMWARE_VOLUME_HEADER header;
  std::memcpy(&header, bytes, sizeof(header));
  if (header.Signature != EFI_FVH_SIGNATURE || header.Revision != 2 ||
      header.HeaderLength < sizeof(header) || header.HeaderLength % 2 != 0 ||
      header.FvLength < header.HeaderLength)
    return 0;
  if (HeaderChecksum(bytes, header.HeaderLength) != 0) return 0;
  return header.FvLength;
}

// Checks the image against the chip; on success the device and the volume length.
uint32_t CheckImage(const void* image, UINTN mode, board::FlashDevice& device, uint64_t& length) {
  if (mode != FLASH_MODE_WHOLE_IMAGE) return Fail(kNotAVolume);
  length = VolumeLength(image);
  if (length == 0) return Fail(kNotAVolume);
  if (EFI_ERROR(board::FindFlashDevice(device))) return Fail(kNoDevice);
  if (length > device.capacity) return Fail(kTooLarge);
  return 0;
}

uint32_t ChunkCount(uint64_t length) {
  return static_cast<uint32_t>((length + kChunkSize - 1) / kChunkSize);
}

uint32_t EFIAPI Verify(const void* image, FLASH_PROGRESS_CALLBACK /*progress*/, UINTN mode) {
  board::FlashDevice device;
  uint64_t length = 0;
  if (CheckImage(image, mode, device, length) != 0) return 1;
  // The count that Flash will run down, so that the caller can take it as the total.
  gProgress = ChunkCount(length);
  gInfo.ErrorText = "";
  return 0;
}

uint32_t EFIAPI Flash(const void* image, FLASH_PROGRESS_CALLBACK progress, UINTN mode) {
  board::FlashDevice device;
  uint64_t length = 0;
  if (CheckImage(image, mode, device, length) != 0) return 1;
  EFI_BLOCK_IO_PROTOCOL& blockIo = *device.blockIo;
  const uint32_t blockSize = blockIo.Media->BlockSize;
  if (kChunkSize % blockSize != 0) return Fail(kWriteFailed);

  // Page-aligned buffers satisfy any alignment the device asks for.
  constexpr UINTN kChunkPages = kChunkSize / kPageSize;
  EFI_PHYSICAL_ADDRESS pages = 0;
  if (EFI_ERROR(platform::BootServices().AllocatePages(AllocateAnyPages, EfiBootServicesData,
                                                       kChunkPages * 2, &pages)))
    return Fail(kNoMemory);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the pages just allocated
  auto* chunk = reinterpret_cast<uint8_t*>(pages);
  uint8_t* readBack = chunk + kChunkSize;

  const auto* bytes = static_cast<const uint8_t*>(image);
  gProgress = ChunkCount(length);
  uint32_t result = 0;
  for (uint64_t offset = 0; offset < length; offset += kChunkSize) {
    const uint64_t used = length - offset < kChunkSize ? length - offset : kChunkSize;
    const uint64_t written = (used + blockSize - 1) / blockSize * blockSize;
    std::memset(chunk, kErasedByte, kChunkSize);
    std::memcpy(chunk, bytes + offset, used);
    const uint64_t block = offset / blockSize;
    if (EFI_ERROR(blockIo.WriteBlocks(&blockIo, blockIo.Media->MediaId, block, written, chunk))) {
      result = Fail(kWriteFailed);
      break;
    }
    if (EFI_ERROR(blockIo.ReadBlocks(&blockIo, blockIo.Media->MediaId, block, written, readBack)) ||
        std::memcmp(chunk, readBack, written) != 0) {
      result = Fail(kReadBackFailed);
      break;
    }
    --gProgress;
    if (progress != nullptr) progress();
  }
  if (result == 0 && EFI_ERROR(blockIo.FlushBlocks(&blockIo))) result = Fail(kWriteFailed);
  platform::BootServices().FreePages(pages, kChunkPages * 2);
  if (result == 0) {
    gInfo.ErrorText = "";
    platform::Trace("board: flash: the new image is written\n");
  }
  return result;
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const FIRMWARE_VERSION& version = RunningFirmwareVersion();
  gInfo.VersionMajor = version.Major;
  gInfo.VersionMinor = version.Minor;
  gInfo.Date = version.Date;
  gInfo.Control = &gControl;
  gInfo.Progress = &gProgress;
  gInfo.Model = kModel.text;
  gInfo.ErrorText = "";
  gFlash.Info = &gInfo;
  gFlash.Flash = Flash;
  gFlash.Verify = Verify;
  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = platform::BootServices().InstallProtocolInterface(
      &handle, &FLASH_INTERFACE_GUID, EFI_NATIVE_INTERFACE, &gFlash);
  platform::Trace("board: flash interface of firmware ");
  platform::Trace(version.Major);
  platform::Trace(version.Minor);
  platform::TraceHex(", status ", status);
  return status;
}
