// "Last modified": the change log as it was last saved, time stamps and lines in order.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

// Builds the dialog anew (an earlier one is released) and shows it.
void ShowLastModifiedDialog();
PageNode* LastModifiedDialogRoot();

}  // namespace screens
