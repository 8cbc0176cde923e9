// Image data from its sources, decoded into bitmaps: files through the file layer, raw
// sections of firmware-volume files, and the platform's image packages.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gui/canvas/Bitmap.h"
#include "platform/uefi/Base.h"

namespace gui {

// Nothing when the data is no image that the front end decodes.
std::optional<canvas::Bitmap> DecodeImageBytes(std::span<const uint8_t> data);
std::optional<canvas::Bitmap> DecodeImageFile(std::u16string_view path);
std::optional<canvas::Bitmap> DecodeFirmwareVolumeImage(const EFI_GUID& file);
std::optional<canvas::Bitmap> DecodeResourceImage(const EFI_GUID& package, uint16_t id);

}  // namespace gui
