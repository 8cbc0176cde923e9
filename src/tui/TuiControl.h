// The base of every text-mode control: a copy of the control's record header, its place, size
// and colours, and the focus and state bytes the classes give a meaning.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "tui/TuiObject.h"

struct TUI_CONTROL;

struct TUI_CONTROL_METHODS {
  TUI_OBJECT_METHODS object;
  // UNSUPPORTED: the control cannot take the focus.
  EFI_STATUS (*SetFocus)(TUI_CONTROL* control, uint8_t focus);
  EFI_STATUS (*MoveTo)(TUI_CONTROL* control, uint16_t column, uint16_t row);
  EFI_STATUS (*Resize)(TUI_CONTROL* control, uint16_t width, uint16_t height);
  // A 0 argument leaves that colour.
  EFI_STATUS (*SetColors)(TUI_CONTROL* control, uint8_t colourA, uint8_t colourB);
};

struct TUI_CONTROL {
  TUI_OBJECT object;
  forms::SETUP_CONTROL_RECORD control;
  uint16_t column;
  uint16_t row;
  uint16_t width;
  uint16_t height;
  // A control draws with colourA | colourB.
  uint8_t colourA;
  uint8_t colourB;
  uint8_t focused;
  // The class's own flag: an IFR control's popup or edit box is open, an edit popup's text
  // changed since the last Enter or Esc.
  uint8_t state;
  uint32_t frameKind;
};
static_assert(offsetof(TUI_CONTROL, control) == 32);
static_assert(offsetof(TUI_CONTROL, column) == 96);
static_assert(offsetof(TUI_CONTROL, colourA) == 104);
static_assert(offsetof(TUI_CONTROL, frameKind) == 108);

extern const TUI_CONTROL_METHODS TUI_CONTROL_METHODS_TABLE;

EFI_STATUS TuiControlCreate(TUI_OBJECT** object);
EFI_STATUS TuiControlDestroy(TUI_OBJECT* object, uint8_t freeRecord);
// UNSUPPORTED, the control left as it was, for a record without an IFR opcode or without the
// always-set active flag; otherwise the record's header is copied into the control.
EFI_STATUS TuiControlInit(TUI_OBJECT* object, void* controlRecord);
EFI_STATUS TuiControlMoveTo(TUI_CONTROL* control, uint16_t column, uint16_t row);
EFI_STATUS TuiControlResize(TUI_CONTROL* control, uint16_t width, uint16_t height);
EFI_STATUS TuiControlSetColors(TUI_CONTROL* control, uint8_t colourA, uint8_t colourB);

inline TUI_CONTROL* AsControl(TUI_OBJECT* object) { return reinterpret_cast<TUI_CONTROL*>(object); }
