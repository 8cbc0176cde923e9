// The hard-disk security page's password questions, for every screen that changes a password:
// whether a question is one of them, whether a typed text unlocks the shown drive, and the
// change of that drive's password.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace screens {

// SUCCESS when the question is a password of the drive shown on the hard-disk security page and
// that password is set: the user password (the question at offset 16) only when the drive has
// one, the master password whenever security is enabled. With `unlock` set, the text must also
// unlock that drive. NOT_FOUND when the cache does not hold the page's variable;
// INVALID_PARAMETER for any other question, a password that is not set, or a refused unlock.
EFI_STATUS CheckHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text,
                                bool unlock);

// For a question of the hard-disk security page: the text becomes the shown drive's user
// password (the question at offset 16) or master password, an empty text clears it. SUCCESS
// when the drive took it, DEVICE_ERROR when it refused (or is locked or gone), so that no caller
// keeps a password the drive does not have. INVALID_PARAMETER for any other question, which the
// caller then stores itself.
EFI_STATUS SetHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text);

}  // namespace screens
