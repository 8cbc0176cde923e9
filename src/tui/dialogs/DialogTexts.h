// The engine message record a dialog shows its caller's texts through.
#pragma once

#include "tui/TuiMessageBox.h"

// Puts title and text into the record's string ids, in every platform language; a record whose
// ids are 0 takes new ones, which it keeps for the next call. False when a text could not be
// stored.
bool SetDialogTexts(ENGINE_MESSAGE_RECORD& record, const char16_t* title, const char16_t* text);

// Creates and initialises a message box for the record with the given style and a copy of the
// footer (or none); null on failure, with the failing step's status in *status.
TUI_OBJECT* CreateMessageBox(const ENGINE_MESSAGE_RECORD& record, uint8_t style,
                             const char16_t* footer, EFI_STATUS* status);
