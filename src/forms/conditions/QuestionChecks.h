// The checks a driver puts on its questions: an INCONSISTENT_IF refuses a value as soon as it is
// entered, a NO_SUBMIT_IF refuses a save while it holds. Either shows the driver's message.
#pragma once

#include <cstdint>

namespace forms {

// True, after showing the message of the first check of the page that holds, when one does.
bool CheckInconsistentIf(uint32_t page);
// The same over the NO_SUBMIT_IF checks of every page that has a form set.
bool CheckNoSubmitIf();

}  // namespace forms
