// The dialog of a password question: the current password (shown only when one is set), the new
// one and its confirmation, Ok and Cancel. Ok checks the entries and stores the new password
// through the form engine; problems are asked about in the confirmation dialog, from which the
// user returns to this dialog or to the page.
#pragma once

#include "screens/model/PageNode.h"

namespace screens {

// Opens the dialog for the question's item (a form item of a password control).
void OpenPasswordDialog(PageItem& question);
PageNode* PasswordDialogRoot();

}  // namespace screens
