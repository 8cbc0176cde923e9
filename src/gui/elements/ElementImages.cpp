// An element's image taken from the image caches.
#include "gui/elements/Element.h"
#include "gui/images/ImageCache.h"

namespace gui {

void CElement::SetImageFromFile(std::u16string_view path) {
  SetImage(LoadImageFromFile(GetPlaceholderImage(), path));
}

void CElement::SetImageFromResource(const EFI_GUID& package, uint16_t id) {
  SetImage(LoadImageFromResource(GetPlaceholderImage(), package, id));
}

void CElement::SetImageFromPixels(const void* pixels, uint64_t byteCount, const EFI_GUID& key) {
  SetImage(LoadImageFromPixels(GetPlaceholderImage(), pixels, byteCount, width_, height_, key));
}

}  // namespace gui
