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
// The language buttons of the Advanced Mode and the Lumo Mode: the popup, just below the
// button on the shown screen (where the popup first stands when the button is not found).
void ShowLanguagePopupUnder(PageItem* button);
PageNode* LanguagePopupRoot();

}  // namespace screens
