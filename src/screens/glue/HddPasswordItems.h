// The hard-disk security page's password questions, as the text password control sees them.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace tui {

// SUCCESS when the question is a password of the drive shown on the hard-disk security page
// (NOT_FOUND when the cache does not hold that page's variable, UNSUPPORTED otherwise). With
// `unlock` set, the text must also unlock that drive (UNSUPPORTED when it does not).
EFI_STATUS CheckHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text,
                                bool unlock);
// For a question of the hard-disk security page: the text becomes the shown drive's master
// password (a 16-byte question) or user password; SUCCESS whatever the drive answered.
// UNSUPPORTED for any other question.
EFI_STATUS SetHddPasswordItem(const forms::SETUP_CONTROL_RECORD& control, const char16_t* text);

}  // namespace tui
