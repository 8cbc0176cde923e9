// State of the power-on screen that the POST screen services, the console code and the logo
// display share.
#pragma once

#include <cstdint>

#include "platform/uefi/GraphicsOutput.h"

struct POST_SCREEN_STATE {
  // True while POST text may be printed; the power-on flow clears it while setup runs.
  bool postOutput = true;
  // True while the full-screen logo is on screen.
  bool logoShown = false;
  // The graphics output the engine draws on, refreshed as devices arrive.
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphicsOutput = nullptr;
};
POST_SCREEN_STATE& PostScreenState();

// The graphics progress bar drawn over the logo.
struct PROGRESS_BAR_STATE {
  uint64_t x = 0;
  uint64_t y = 0;
  uint64_t barWidth = 0;
  uint64_t height = 0;
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* background = nullptr;
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* frame = nullptr;
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* fill = nullptr;
  uint64_t stepWidth = 0;
  uint64_t filledWidth = 0;
  bool shownOnLogo = false;
  bool started = false;
};
PROGRESS_BAR_STATE& ProgressBarState();
