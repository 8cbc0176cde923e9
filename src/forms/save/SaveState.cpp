#include "forms/save/SaveState.h"

namespace forms {

platform::PerBinding<bool> gInQuestionCallbacks;
platform::PerBinding<bool> gValuesSavedInSetup;

}  // namespace forms
