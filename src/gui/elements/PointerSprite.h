// The element that shows the mouse pointer: 32 x 32, above everything, moved by the application
// to the pointer position. It shows the arrow, and the hand over active widgets.
#pragma once

#include <cstdint>

namespace gui {

class CController;
class CElement;

inline constexpr uint16_t POINTER_IMAGE_ARROW = 2560;
inline constexpr uint16_t POINTER_IMAGE_HAND = 2561;
inline constexpr int32_t POINTER_SPRITE_SIZE = 32;

// A plain controller with a new element under the parent showing the arrow.
CController* CreatePointerSprite(CElement* parent);
// The display's pointer sprite shows the image (nothing without a sprite).
void ShowPointerImage(uint16_t id);

}  // namespace gui
