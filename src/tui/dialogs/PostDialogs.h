// The engine's own text-mode POST dialogs: what the POST screen services run when no other
// driver took the dialogs over.
#pragma once

#include "engine/post/PostDialogs.h"

// The table the image's entry installs into the POST screen services.
const POST_DIALOGS& TextPostDialogs();

// Result 0 is the first button, 1 the second or Esc; OUT_OF_RESOURCES (the result 0xFF) when
// the box could not be built.
EFI_STATUS EFIAPI RunMessageDialog(const char16_t* title, const char16_t* text, uint8_t type,
                                   uint8_t* result);
// Style bit 0x1000 clears the screen first. With a key list the box also ends at a listed key,
// which goes to `key`.
EFI_STATUS EFIAPI RunMessageDialogEx(const char16_t* title, const char16_t* text,
                                     const char16_t* footer, uint32_t style, uint8_t type,
                                     const uint16_t* buttonIds, uint16_t buttonCount,
                                     const POST_DIALOG_KEY* keys, uint16_t keyCount,
                                     uint8_t* result, POST_DIALOG_KEY* key);

enum PROGRESS_ACTION : uint8_t {
  PROGRESS_OPEN = 1,
  PROGRESS_UPDATE = 2,
  PROGRESS_CLOSE = 3,
};
// The box lives from open to close in *dialog; the footer is copied.
EFI_STATUS EFIAPI RunProgressDialog(uint8_t action, const char16_t* title, const char16_t* text,
                                    const char16_t* footer, uint8_t percent, void** dialog,
                                    POST_DIALOG_KEY* key);
// A box without buttons that its timer closes after `seconds` (0: it stays).
EFI_STATUS EFIAPI RunInfoDialog(const char16_t* title, const char16_t* text, uint64_t seconds,
                                EFI_EVENT* closeEvent);
// SUCCESS with *selection the chosen entry's index in the caller's array; ABORTED for Esc or a
// closing hot key; UNSUPPORTED when no entry is shown.
EFI_STATUS EFIAPI RunSelectionDialog(EFI_HII_HANDLE strings, uint16_t titleId, uint16_t helpId,
                                     POST_SELECTION_ITEM* items, uint16_t count,
                                     uint16_t* selection);
// SUCCESS with every field's text in its buffer; ABORTED for Esc, the buffers untouched.
EFI_STATUS EFIAPI RunInputDialog(EFI_HII_HANDLE strings, uint16_t titleId, POST_INPUT_FIELD* fields,
                                 uint16_t count, PostInputFilter filter);
