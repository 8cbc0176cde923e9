// Pictures on widget elements. Image-package resources are named by package GUID and id, and
// firmware-volume image files by their GUID with id 0. The pictures come from the image caches
// (a picture that cannot be had shows the placeholder), unless a loader is installed in their
// place.
#pragma once

#include <cstdint>

#include "gui/canvas/Bitmap.h"
#include "gui/images/ImagePackageProtocol.h"
#include "platform/uefi/Base.h"

namespace gui {
class CElement;
}

namespace gui::widgets {

// A loader in place of the caches: a bitmap it keeps alive while elements show it, or none.
// None puts the caches back.
using ImageLoader = const canvas::Bitmap* (*)(const EFI_GUID& key, uint16_t id);
void SetImageLoader(ImageLoader loader);

// The picture itself, for widgets that draw it (the placeholder, or none, when it cannot be had).
const canvas::Bitmap* LoadPicture(const EFI_GUID& key, uint16_t id);
// Shows the picture on the element (its image made visible); none leaves the element without
// an image, so it draws none.
void ShowImage(CElement& element, const EFI_GUID& key, uint16_t id);

}  // namespace gui::widgets
