// A popup with a one-field text entry: the box the password and string questions are edited in
// and, field by field, the input box of the POST dialogs. A masked popup shows "*" for each
// character and wipes its buffers when it is destroyed.
#pragma once

#include "engine/input/KeyRecord.h"
#include "engine/text/TextScreen.h"
#include "tui/TuiPopup.h"

inline constexpr uint8_t EDIT_POPUP_PLAIN = 0;
inline constexpr uint8_t EDIT_POPUP_MASKED = 1;

struct TUI_EDIT_POPUP {
  TUI_POPUP popup;
  SCREEN_BUFFER* savedScreen;
  uint8_t type;
  uint16_t shownLines;
  char16_t* blankLine;  // width - 2 spaces, owned
  uint16_t maximumLength;
  char16_t* text;    // maximumLength + 1 characters, owned
  char16_t* backup;  // the text before the first change since the last Enter or Esc, owned
  char16_t maskCharacter;
  // Where the console cursor belongs after the last Draw.
  uint16_t cursorColumn;
  uint16_t cursorRow;
};

// The owner's change record, filled on Enter and Esc before the notify function runs (with the
// cookie on Enter, with null on Esc).
struct TUI_EDIT_CHANGE {
  uint32_t variableIndex;
  uint16_t variableOffset;
  uint16_t width;
  const char16_t* text;
};

struct TUI_EDIT_POPUP_METHODS {
  TUI_POPUP_METHODS popup;
  EFI_STATUS (*SetType)(TUI_CONTROL* control, uint8_t type);
  EFI_STATUS (*SetText)(TUI_CONTROL* control, const char16_t* text);
};

// Not const: a dialog may put its own drawing into the Draw slot for as long as it runs.
extern TUI_EDIT_POPUP_METHODS TUI_EDIT_POPUP_METHODS_TABLE;

EFI_STATUS TuiEditPopupCreate(TUI_OBJECT** object);
EFI_STATUS TuiEditPopupDraw(TUI_OBJECT* object);

inline TUI_EDIT_POPUP* AsEditPopup(TUI_OBJECT* object) {
  return reinterpret_cast<TUI_EDIT_POPUP*>(object);
}

// The EFI_KEY code the platform puts in the first byte after the standard key data.
inline uint8_t PlatformKeyCode(const KEY_CODE_RECORD& key) { return key.PlatformBytes[0]; }
