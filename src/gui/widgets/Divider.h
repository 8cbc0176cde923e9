// The painter of a line widget: a separator across the element in the element's foreground
// colour, as a hairline at the edge, a solid bar, or a bar that glows from one end or from the
// middle.
#pragma once

#include <cstdint>

#include "gui/elements/Controller.h"

namespace gui::widgets {

enum DIVIDER_STYLE : int32_t {
  DIVIDER_HAIRLINE = 0,
  DIVIDER_BAR = 1,
  DIVIDER_GLOW_FROM_RIGHT = 4,
  DIVIDER_GLOW_FROM_LEFT = 5,
  DIVIDER_GLOW_FROM_MIDDLE = 6,
};

enum DIVIDER_ORIENTATION : int32_t {
  DIVIDER_HORIZONTAL = 0,  // any other value runs vertically
  DIVIDER_VERTICAL = 1,
};

class CDivider final : public CController {
 public:
  CDivider() = default;

  void Paint(CCacheSurface& surface) override;

  int32_t style = DIVIDER_HAIRLINE;
  int32_t orientation = DIVIDER_HORIZONTAL;

 private:
  ~CDivider() override = default;
};

}  // namespace gui::widgets
