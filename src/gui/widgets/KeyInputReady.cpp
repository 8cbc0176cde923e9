#include "gui/widgets/KeyInputReady.h"

namespace gui::widgets {

uint8_t gKeyInputReady = 1;

}  // namespace gui::widgets
