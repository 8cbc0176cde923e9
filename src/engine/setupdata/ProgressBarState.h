// The progress bar's state, which the POST screen services start, step and draw. It is allocated
// zeroed when the setup data is indexed.
#pragma once

#include "platform/Pool.h"
#include "platform/uefi/GraphicsOutput.h"

namespace engine {

struct PROGRESS_BAR_STATE {
  uint64_t x;
  uint64_t y;
  uint64_t barWidth;  // a whole number of steps
  uint64_t height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* background;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* frame;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* fill;
  uint64_t stepWidth;
  uint64_t filledWidth;  // zero when the bar starts
  uint8_t shownOnLogo;   // set while the bar is shown on the logo screen
  uint8_t started;
};

extern platform::PoolPtr<PROGRESS_BAR_STATE> gProgressBarState;

}  // namespace engine
