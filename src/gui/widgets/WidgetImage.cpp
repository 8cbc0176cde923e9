#include "gui/widgets/WidgetImage.h"

#include "gui/elements/Element.h"
#include "gui/images/ImageCache.h"

namespace gui::widgets {
namespace {

ImageLoader gLoader = nullptr;

}  // namespace

void SetImageLoader(ImageLoader loader) { gLoader = loader; }

const canvas::Bitmap* LoadPicture(const EFI_GUID& key, uint16_t id) {
  if (gLoader != nullptr) return gLoader(key, id);
  return LoadImageFromResource(GetPlaceholderImage(), key, id);
}

void ShowImage(CElement& element, const EFI_GUID& key, uint16_t id) {
  if (gLoader != nullptr) {
    element.SetImage(gLoader(key, id));
  } else {
    element.SetImageFromResource(key, id);
  }
  element.SetImageVisible(true);
}

}  // namespace gui::widgets
