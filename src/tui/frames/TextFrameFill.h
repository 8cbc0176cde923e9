// What each frame of a freshly built page holds: the page's controls in the control list (six
// labels of the engine's own on the root page), a wrapped text in the title, help, key-help and
// status frames, the tab bar in its frame. Also the click handlers of the control area and the
// key-help lines.
#pragma once

#include "forms/records/SetupPageRecord.h"
#include "tui/frames/TuiFrame.h"

EFI_STATUS FillFrame(TUI_FRAME* frame, uint32_t kind, const forms::SETUP_PAGE_RECORD* page);
EFI_STATUS FillControlListFrame(TUI_FRAME* frame, const forms::SETUP_PAGE_RECORD* page);
EFI_STATUS AddFrameText(TUI_FRAME* frame, uint32_t kind);
// `added` counts the labels added so far; `selected` is set once one took the focus.
EFI_STATUS AddFrameLabel(TUI_FRAME* frame, const uint8_t* statementHeader, uint32_t* added,
                         bool* selected);

// Notify functions of the screen's click areas (context: the text screen).
EFI_STATUS OnControlAreaClicked(void* screen, TUI_OBJECT* area, void* cookie);
EFI_STATUS OnKeyHelpClicked(void* screen, TUI_OBJECT* area, void* cookie);

// "Quit without saving?"; 1 when the user confirmed and the changes were discarded.
uint8_t ConfirmExitWithoutSaving();
