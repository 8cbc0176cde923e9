// The edit box: a title, a prompt and one line of text over Ok and Cancel, run in a modal loop.
// Enter or Ok puts the entry into the caller's buffer; Cancel and Esc leave it as it was.
#pragma once

#include <cstdint>

#include "platform/uefi/Hii.h"

namespace screens {

// `text` holds at most `maximumLength` characters and its terminator. With a null handle the
// title and prompt are the program's own "Edit Box" and "Please input.............."; otherwise
// they are the handle's strings.
void RunEditBox(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t promptId, char16_t* text,
                uint64_t maximumLength);
// Registers the field's text and limits with the node widgets.
void InstallEditBox();
// The same with the texts themselves (null: the program's own).
void RunEditBoxWithTexts(const char16_t* title, const char16_t* prompt, char16_t* text,
                         uint64_t maximumLength);

}  // namespace screens
