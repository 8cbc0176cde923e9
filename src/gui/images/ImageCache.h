// Decoded images, kept for the rest of the run so that each is decoded once however many
// elements show it: images by path, image-package resources by package and id, firmware-volume
// images by file GUID and pixel images by the caller's 16-byte key. A failed load gives the
// placeholder picture ("file://invalid.png"), which is itself none when that file is missing;
// failures are not cached. Returned bitmaps belong to the caches and live to the end of the
// driver: a pixel image replaced under its key keeps its bitmap object, so an element that
// shows it shows the new picture.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/canvas/Bitmap.h"
#include "platform/uefi/Base.h"

namespace gui {

// Ids of the framed images: each frame is a frame of the image package.
inline constexpr uint32_t kFirstFrameImageId = 2385;
inline constexpr uint32_t kLastFrameImageId = 2414;
inline constexpr uint32_t kSecondFramesFirstId = 2415;
inline constexpr uint32_t kSecondFramesLastId = 2444;

class CPlaceholderImage {
 public:
  const canvas::Bitmap* Image() const { return image_; }

 private:
  friend CPlaceholderImage& GetPlaceholderImage();
  const canvas::Bitmap* image_ = nullptr;
};

// Decodes the placeholder on first use.
CPlaceholderImage& GetPlaceholderImage();

const canvas::Bitmap* LoadImageFromFile(CPlaceholderImage& holder, std::u16string_view path);
// An id whose low 16 bits are 0 names the firmware-volume file whose GUID is the package.
const canvas::Bitmap* LoadImageFromResource(CPlaceholderImage& holder, const EFI_GUID& package,
                                            uint32_t id);
// ARGB 8888 pixels of width x height, rows without gaps: byteCount must be width x height x 4.
const canvas::Bitmap* LoadImageFromPixels(CPlaceholderImage& holder, const void* pixels,
                                          uint64_t byteCount, int32_t width, int32_t height,
                                          const EFI_GUID& key);

// Empties the caches and forgets the placeholder (host tests).
void ResetImageCaches();
// How many times an image was decoded since the last reset (host tests count decodes).
uint32_t ImageDecodeCount();

}  // namespace gui
