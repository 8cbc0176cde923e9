/*
 * Fetches encoded image data from a file, a firmware volume or an image package and turns it into
 * a bitmap. Each source function only obtains the bytes; all of them end in DecodeImageBytes,
 * which picks the decoder from the data itself. A failure at any stage comes back as an empty
 * optional.
 */
#include "gui/images/ImageDecode.h"

#include "engine/firmware_volume/ReadFvRawSection.h"
#include "gui/images/ImageCache.h"
#include "gui/images/ImageDecoder.h"
#include "gui/images/ImagePackageProtocol.h"
#include "gui/runtime/vfs/VfsFile.h"
#include "platform/Firmware.h"
#include "platform/uefi/FirmwareVolume.h"

namespace gui {

namespace {

// No picture the front end shows comes near this; a larger file is refused unread.
constexpr uint32_t kMaxImageFileSize = 16u << 20;

struct FileCloser {
  void operator()(VfsFile* file) const { VfsClose(file); }
};

}  // namespace

std::optional<canvas::Bitmap> DecodeImageBytes(std::span<const uint8_t> data) {
  // The factory always returns a decoder, so the result is used without a null check.
  return CreateImageDecoder(data)->Decode(data);
}

std::optional<canvas::Bitmap> DecodeImageFile(std::u16string_view path) {
  std::unique_ptr<VfsFile, FileCloser> file(VfsOpenForRead(path));
  // The size is checked before the buffer is allocated; a file of exactly 16 MiB still passes.
  if (!file || file->size == 0 || file->size > kMaxImageFileSize) return std::nullopt;
  auto bytes = platform::MakePoolArray<uint8_t>(file->size);
  // A short read counts as failure, so a partly filled buffer never reaches the decoder.
  if (!bytes || VfsRead(file.get(), bytes.get(), file->size) != file->size) return std::nullopt;
  return DecodeImageBytes({bytes.get(), file->size});
}

std::optional<canvas::Bitmap> DecodeFirmwareVolumeImage(const EFI_GUID& file) {
  UINTN count = 0;
  EFI_HANDLE* volumes = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count, &volumes)))
    return std::nullopt;
  platform::PoolPtr<uint8_t> data;
  UINTN size = 0;
  // AdoptPool hands over the handle buffer that LocateHandleBuffer allocated, so it is not freed
  // here.
  if (EFI_ERROR(engine::ReadFvRawSection(file, data, size, count, platform::AdoptPool(volumes))) ||
      !data || size == 0)
    return std::nullopt;
  return DecodeImageBytes({data.get(), size});
}

// The framed images come one frame at a time: a first range of frames from 2385 and a second
// from 2415; 2384 and every other id are whole images.
std::optional<canvas::Bitmap> DecodeResourceImage(const EFI_GUID& package, uint16_t id) {
  auto* images = platform::LocateProtocol<IMAGE_PACKAGE_PROTOCOL>(IMAGE_PACKAGE_PROTOCOL_GUID);
  if (images == nullptr) return std::nullopt;
  const uint8_t* data = nullptr;
  UINTN size = 0;
  EFI_STATUS status;
  // Frame numbers count from 0 within each range, while the id is passed unchanged: 2390 asks for
  // frame 5, and 2415 for frame 0 of the second range.
  if (id >= kFirstFrameImageId && id <= kLastFrameImageId) {
    status = images->GetFrameData(images, &package, id, IMAGE_FRAME_FORMAT_FILE,
                                  id - kFirstFrameImageId, &data, &size);
  } else if (id >= kSecondFramesFirstId && id <= kSecondFramesLastId) {
    status = images->GetFrameData(images, &package, id, IMAGE_FRAME_FORMAT_FILE,
                                  id - kSecondFramesFirstId, &data, &size);
  } else {
    status = images->GetImageData(images, &package, id, &data, &size);
  }
  // The bytes still belong to the protocol, so they are decoded in place and not freed.
  if (EFI_ERROR(status) || data == nullptr || size == 0) return std::nullopt;
  return DecodeImageBytes({data, size});
}

}  // namespace gui
