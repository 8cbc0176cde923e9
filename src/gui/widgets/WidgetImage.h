// Pictures on widget elements. Image-package resources are named by package GUID and id, and
// firmware-volume image files by their GUID with id 0. The pictures come from the runtime's
// image cache, which installs its loader here when it starts; until one is installed, and for
// a picture that cannot be had, the element shows nothing.
#pragma once

#include <cstdint>

#include "gui/canvas/Bitmap.h"
#include "platform/uefi/Base.h"

namespace gui {
class CElement;
}

namespace gui::widgets {

// The package of the front end's own pictures, the pointer's among them.
inline constexpr EFI_GUID IMAGE_PACKAGE_GUID = {
    0xCC5840D2, 0xD8EA, 0x459E, {0xBA, 0xF4, 0x34, 0x9A, 0xC7, 0x10, 0xEB, 0xBE}};

inline constexpr uint16_t POINTER_IMAGE_ARROW = 2560;
inline constexpr uint16_t POINTER_IMAGE_HAND = 2561;

// The cache's loader: a bitmap it keeps alive for the rest of the run, or none.
using ImageLoader = const canvas::Bitmap* (*)(const EFI_GUID& key, uint16_t id);
void SetImageLoader(ImageLoader loader);

// Shows the picture on the element (its image made visible); none leaves the element without
// an image, so it draws none.
void ShowImage(CElement& element, const EFI_GUID& key, uint16_t id);
// The pointer sprite of the display shows the picture, when there is a sprite.
void ShowPointerImage(uint16_t id);

}  // namespace gui::widgets
