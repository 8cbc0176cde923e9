// State of the power-on screen that the POST screen services, the console code and the logo
// display share.
#pragma once

#include <cstdint>

#include "platform/uefi/GraphicsOutput.h"

// The logo-shown flag is gLogoShown (engine/graphics/LogoScreenState.h).
struct POST_SCREEN_STATE {
  // True while POST text may be printed; the power-on flow clears it while setup runs.
  bool postOutput = true;
  // The graphics output the engine draws on, refreshed as devices arrive.
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphicsOutput = nullptr;
};
POST_SCREEN_STATE& PostScreenState();
