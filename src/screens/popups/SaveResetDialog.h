// "Save & reset": the settings that differ from the values setup started with, one line each,
// over Ok and Cancel. Ok stores the lines in the change log, saves every setup variable and
// resets; a refused save keeps the edits and stays in setup.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

// Builds the dialog anew (an earlier one is released) and shows it with Ok focused.
void OpenSaveResetDialog();
PageNode* SaveResetDialogRoot();

}  // namespace screens
