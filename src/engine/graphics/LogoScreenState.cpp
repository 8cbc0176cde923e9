#include "engine/graphics/LogoScreenState.h"

bool gLogoShown = false;
bool gLogoAtTop = false;
uint8_t gLogoImageCount = 0;
LOGO_BOX gLogoBox = {};
uint64_t gLogoScreenWidth = 0;
uint64_t gLogoScreenHeight = 0;
