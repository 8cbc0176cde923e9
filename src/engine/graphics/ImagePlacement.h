// Where an image goes on the screen: the placement codes of the OEM badging convention, with x
// and y as offsets from the named edge.
#pragma once

#include <cstdint>

enum IMAGE_PLACEMENT : uint32_t {
  PlacementUpperLeft = 0,
  PlacementUpperCentre = 1,
  PlacementUpperRight = 2,
  PlacementCentreRight = 3,
  PlacementLowerRight = 4,
  PlacementLowerCentre = 5,
  PlacementLowerLeft = 6,
  PlacementCentreLeft = 7,
  PlacementCentre = 8,
};

struct SCREEN_POINT {
  int64_t x;
  int64_t y;
};

// The top-left corner of a w x h image on a W x H screen; any other code keeps x and y.
SCREEN_POINT PlaceImage(uint32_t placement, int64_t x, int64_t y, int64_t w, int64_t h,
                        int64_t screenWidth, int64_t screenHeight);
