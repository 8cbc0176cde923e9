// A box centred over the screen, with a title on its top line and, in the body layout, a title
// box above and a box of body lines below the main area.
#pragma once

#include "tui/TuiControl.h"

struct TUI_POPUP {
  TUI_CONTROL control;
  char16_t* title;  // owned, or null
  uint8_t frame;
  uint16_t body;       // non-zero: the body layout
  char16_t* bodyText;  // owned, or null; one body line per line
};
static_assert(offsetof(TUI_POPUP, title) == 112);
static_assert(offsetof(TUI_POPUP, bodyText) == 128);

// Slot 10, which every concrete control table has.
struct TUI_POPUP_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
};

extern const TUI_POPUP_METHODS TUI_POPUP_METHODS_TABLE;

EFI_STATUS TuiPopupCreate(TUI_OBJECT** object);
EFI_STATUS TuiPopupDestroy(TUI_OBJECT* object, uint8_t freeRecord);
EFI_STATUS TuiPopupInit(TUI_OBJECT* object, void* controlRecord);
// Centres the box on the screen (a box wider than the screen is narrowed) and draws it.
EFI_STATUS TuiPopupDraw(TUI_OBJECT* object);

inline TUI_POPUP* AsPopup(TUI_OBJECT* object) { return reinterpret_cast<TUI_POPUP*>(object); }
