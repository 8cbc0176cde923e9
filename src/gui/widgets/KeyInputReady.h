// Whether the page takes keys and live refreshes: 0 while a page slides or fades in and while a
// combo box's list is open, 1 otherwise. The page model runs the periodic refresh of form
// controls only while it is 1.
#pragma once

#include <cstdint>

namespace gui::widgets {

extern uint8_t gKeyInputReady;

}  // namespace gui::widgets
