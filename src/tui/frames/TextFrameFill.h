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

// The exit, save and defaults commands that the click handlers give. They belong to the save
// and discard functions of the form engine, which name them here; a command not named does
// nothing. Each returns nonzero when it ended with the change done (exit confirmed, saved).
struct TEXT_SCREEN_COMMANDS {
  uint8_t (*exitWithoutSaving)();
  uint8_t (*saveAndExit)();
  uint8_t (*loadPreviousValues)();
  uint8_t (*loadOptimizedDefaults)();
  uint8_t (*showGeneralHelp)();
};
void SetTextScreenCommands(const TEXT_SCREEN_COMMANDS* commands);
// The exit-without-saving command; 1 when it ended with the changes discarded.
uint8_t ConfirmExitWithoutSaving();
