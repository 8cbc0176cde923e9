/*
 * Keeps one shared record of screen size and scale factors, which SetScreenGeometry fills and the
 * attribute conversion reads.
 */
#include "screens/model/DesignScale.h"

namespace screens {

ScreenGeometry& Geometry() {
  static ScreenGeometry geometry;
  return geometry;
}

void SetScreenGeometry(uint32_t width, uint32_t height) {
  ScreenGeometry& geometry = Geometry();
  geometry.width = width;
  geometry.height = height;
  if (width == kDesignWidth && height == kDesignHeight) {
    geometry.horizontal = 1.0f;
    geometry.vertical = 1.0f;
    return;
  }
  // 1/1024 is exact in binary floating point and 1/768 is not, so the height is divided directly.
  geometry.horizontal = static_cast<float>(width) * (1.0f / kDesignWidth);
  geometry.vertical = static_cast<float>(height) / kDesignHeight;
}

}  // namespace screens
