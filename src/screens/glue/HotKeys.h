// The global hot keys of the graphical setup: keys that no widget used, matched against one
// table by scan code, character and modifiers.
#pragma once

#include <cstdint>

#include "engine/input/KeyRecord.h"

namespace screens {

struct HOT_KEY_ROW {
  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
  void (*handler)();
};

// Runs every row that matches the key; the answer is always false (the key is not consumed).
bool DispatchHotKey(const KEY_CODE_RECORD& key);
// The same for the application's last key.
bool DispatchGlobalHotKey();
// Gives a key without modifiers a handler from above this table (the board tools); a second
// call for the same key replaces the first.
void SetHotKeyHandler(uint16_t scanCode, void (*handler)());
// Listens to every key after the widgets had it (once; later calls keep the one listener).
// Keys reach the table unless a modal popup runs; F12 always does.
void InstallHotKeyListener(bool (*modalRunning)());

// F10's dialog; the plain save-and-reset question until the popups install theirs.
void InstallSaveResetOpener(void (*open)());
// Opens F10's dialog as installed.
void OpenSaveResetQuestion();

}  // namespace screens
