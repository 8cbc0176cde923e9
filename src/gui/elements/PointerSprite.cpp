#include "gui/elements/PointerSprite.h"

#include "gui/elements/Controller.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/images/ImageCache.h"
#include "gui/images/ImagePackageProtocol.h"

namespace gui {

CController* CreatePointerSprite(CElement* parent) {
  auto* sprite = new CController();
  auto* element = new CElement(parent);
  element->SetController(sprite);
  element->SetWidth(POINTER_SPRITE_SIZE);
  element->SetHeight(POINTER_SPRITE_SIZE);
  element->SetImageFromResource(IMAGE_PACKAGE_GUID, POINTER_IMAGE_ARROW);
  element->SetImageVisible(true);
  return sprite;
}

void ShowPointerImage(uint16_t id) {
  CElement* sprite = CDisplay::Instance().pointerSprite;
  if (sprite == nullptr) return;
  // The sprite is redrawn only when its picture changes, not on every move over a widget.
  const canvas::Bitmap* image =
      LoadImageFromResource(GetPlaceholderImage(), IMAGE_PACKAGE_GUID, id);
  if (sprite->GetImage() != image) sprite->SetImage(image);
  if (!sprite->GetImageVisible()) sprite->SetImageVisible(true);
}

}  // namespace gui
