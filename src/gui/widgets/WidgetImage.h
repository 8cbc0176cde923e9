// Pictures on widget elements. Image-package resources are named by package GUID and id, and
// firmware-volume image files by their GUID with id 0. The pictures come from the image caches
// (a picture that cannot be had shows the placeholder), unless a loader is installed in their
// place.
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

// A loader in place of the caches: a bitmap it keeps alive while elements show it, or none.
// None puts the caches back.
using ImageLoader = const canvas::Bitmap* (*)(const EFI_GUID& key, uint16_t id);
void SetImageLoader(ImageLoader loader);

// The picture itself, for widgets that draw it (the placeholder, or none, when it cannot be had).
const canvas::Bitmap* LoadPicture(const EFI_GUID& key, uint16_t id);
// Shows the picture on the element (its image made visible); none leaves the element without
// an image, so it draws none.
void ShowImage(CElement& element, const EFI_GUID& key, uint16_t id);
// The pointer sprite of the display shows the picture, when there is a sprite.
void ShowPointerImage(uint16_t id);

}  // namespace gui::widgets
