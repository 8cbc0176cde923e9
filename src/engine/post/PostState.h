// State of the power-on screen that the POST screen services, the console code and the logo
// display share.
#pragma once

#include <cstdint>

// The logo-shown flag is gLogoShown (engine/graphics/LogoScreenState.h), the graphics output
// gGraphicsOutput (engine/post/ConsoleNotifications.h).
struct POST_SCREEN_STATE {
  // True while POST text may be printed; the power-on flow clears it while setup runs.
  bool postOutput = true;
};
POST_SCREEN_STATE& PostScreenState();
