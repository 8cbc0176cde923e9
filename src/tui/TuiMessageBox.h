// A popup with a wrapped message, a row of buttons or a progress bar, and ShowMessageBox, which
// runs one modally: the engine's text message box everywhere.
#pragma once

#include "engine/post/EngineMessageRecord.h"
#include "engine/text/TextScreen.h"
#include "tui/TuiPopup.h"
#include "tui/TuiWrappedText.h"

// Button sets, in the low four bits of the type; the high four bits align the message.
enum MESSAGE_BOX_BUTTONS : uint8_t {
  MESSAGE_BOX_NO_BUTTONS = 0,
  MESSAGE_BOX_OK = 1,
  MESSAGE_BOX_OK_CANCEL = 2,
  MESSAGE_BOX_YES_NO = 3,
  MESSAGE_BOX_CUSTOM = 4,
  MESSAGE_BOX_PROGRESS = 5,
};
inline constexpr uint8_t kMessageBoxButtonMask = 0x0F;
inline constexpr uint8_t kMessageBoxAlignShift = 4;

// What the modal loop hands to the box's notify function: the box writes the result byte.
inline constexpr uint8_t kResultCookieKind = 3;
struct TUI_RESULT_COOKIE {
  uint8_t kind;
  uint8_t result;
};

inline constexpr uint8_t kNoResult = 0xFF;

struct TUI_MESSAGE_BOX {
  TUI_POPUP popup;
  SCREEN_BUFFER* savedScreen;
  TUI_OBJECT* text;  // the TUI_WRAPPED_TEXT child
  uint8_t type;
  uint8_t selection;
  uint8_t firstButtonWidth;
  uint8_t secondButtonWidth;
  char16_t* footer;              // owned
  uint8_t style;                 // set by the creator before Init
  EFI_STRING_ID* customButtons;  // owned
  uint16_t customButtonCount;
  uint64_t percent;
  // The SUBTITLE opcode the child shows the message through.
  uint8_t* childOpcode;
};

struct TUI_MESSAGE_BOX_METHODS {
  TUI_POPUP_METHODS popup;
  EFI_STATUS (*SetType)(TUI_CONTROL* control, uint8_t type);
};

extern const TUI_MESSAGE_BOX_METHODS TUI_MESSAGE_BOX_METHODS_TABLE;

EFI_STATUS TuiMessageBoxCreate(TUI_OBJECT** object);
// The box keeps its own copy, so the caller's text may go at once; OUT_OF_RESOURCES leaves the
// footer as it was.
EFI_STATUS TuiMessageBoxSetFooter(TUI_OBJECT* object, const char16_t* footer);

inline TUI_MESSAGE_BOX* AsMessageBox(TUI_OBJECT* object) {
  return reinterpret_cast<TUI_MESSAGE_BOX*>(object);
}

// The input object the text dialogs share; null while no dialog runs.
TUI_INPUT_EVENT*& DialogInputEvent();

// The button chosen (0 the first, 1 the second or Esc, a custom button's index) in the low
// byte; when the box cannot be built, the error with 0xFF in the low byte.
uint64_t ShowMessageBox(const ENGINE_MESSAGE_RECORD* message, uint8_t type);
