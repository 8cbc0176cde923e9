// What a modal popup learns of the row chosen in one of its lists: while a popup runs its
// modal loop (`modal` set by the popup), a chosen row records its index, sets `picked` and ends
// the loop instead of reporting to the list's owner.
#pragma once

#include <cstdint>

namespace gui::widgets {

struct POPUP_PICK {
  uint8_t modal = 0;
  uint8_t picked = 0;
  int32_t index = -1;
};

POPUP_PICK& PopupPick();

}  // namespace gui::widgets
