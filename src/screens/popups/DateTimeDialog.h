// "System Date & Time setting": month / day / year and hour : minute : second in six boxes,
// running with the platform clock until the user starts to edit, then set with Save.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

// The callback of the clocks: builds the dialog anew and shows it.
void OpenDateTimeDialog();
// The same, for a frame's button.
inline void ShowDateTimeDialog() { OpenDateTimeDialog(); }
PageNode* DateTimeDialogRoot();
// Registers the boxes' values with the node widgets.
void InstallDateTimeDialog();

}  // namespace screens
