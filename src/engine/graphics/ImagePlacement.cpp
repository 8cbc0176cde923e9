#include "engine/graphics/ImagePlacement.h"

namespace {

// A small logo is centred higher, at 38.2 % of the screen height, where the eye expects it.
inline constexpr int64_t kGoldenCentrePermille = 382;
inline constexpr int64_t kSmallLogoPercent = 40;

int64_t CentreY(int64_t w, int64_t h, int64_t screenWidth, int64_t screenHeight) {
  if (w <= screenWidth * kSmallLogoPercent / 100 && h <= screenHeight * kSmallLogoPercent / 100)
    return screenHeight * kGoldenCentrePermille / 1000 - h / 2;
  return (screenHeight - h) / 2;
}

}  // namespace

SCREEN_POINT PlaceImage(uint32_t placement, int64_t x, int64_t y, int64_t w, int64_t h,
                        int64_t screenWidth, int64_t screenHeight) {
  int64_t centreX = (screenWidth - w) / 2;
  int64_t middleY = (screenHeight - h) / 2;
  int64_t right = screenWidth - w - x;
  int64_t bottom = screenHeight - h - y;
  switch (placement) {
    case PlacementUpperLeft:
      return {x, y};
    case PlacementUpperCentre:
      return {centreX, y};
    case PlacementUpperRight:
      return {right, y};
    case PlacementCentreRight:
      return {right, middleY};
    case PlacementLowerRight:
      return {right, bottom};
    case PlacementLowerCentre:
      return {centreX, bottom};
    case PlacementLowerLeft:
      return {x, bottom};
    case PlacementCentreLeft:
      return {x, middleY};
    case PlacementCentre:
      return {centreX, CentreY(w, h, screenWidth, screenHeight)};
    default:
      return {x, y};
  }
}
