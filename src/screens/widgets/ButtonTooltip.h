// The display's one tooltip, shown for the button under the pointer: below the button, in the
// design's size scaled to the screen.
#pragma once

#include <cstdint>

#include "screens/model/PageNode.h"

namespace screens {

// Places the tooltip below the button of `item` on the shown page and gives it the text of
// string `textId`. Near the right edge it moves left to stay on the screen, or, with `mustFit`,
// keeps its last place and text. Either way it is brought to the front.
void ShowButtonTooltip(const PageItem* item, uint16_t textId, bool mustFit);

// Sends the tooltip behind everything again.
void HideButtonTooltip();

}  // namespace screens
