// The language popup of the top bar: the languages the platform offers, in their own names; a
// choice switches every text of the setup at once and reaches NVRAM at once.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

// Builds the popup anew and shows it; the caller then places it under its button
// (PlaceLanguagePopup).
void ShowLanguagePopup();
// Moves the shown popup's top left corner to a point of the screen.
void PlaceLanguagePopup(int32_t x, int32_t y);
PageNode* LanguagePopupRoot();

}  // namespace screens
