// What the whole-setup actions keep between calls.
#pragma once

#include "platform/PerBinding.h"

namespace forms {

// Set while the engine runs the question callbacks of every control or loads defaults: drivers
// may then reach the browser's copy of their variables.
extern platform::PerBinding<bool> gInQuestionCallbacks;
// Values were saved during this setup run without leaving it; a later discard keeps a pending
// reset only while this is set.
extern platform::PerBinding<bool> gValuesSavedInSetup;

}  // namespace forms
