// A rectangle of a text-mode setup page that holds a column of controls: it creates the class of
// each control record through the control class table, lays the controls out one under another,
// keeps one selected, scrolls a list taller than itself with a scroll bar beside it and routes
// keys to the selected control first and then to its own navigation.
#pragma once

#include "engine/input/KeyRecord.h"
#include "forms/records/SetupControlRecord.h"
#include "tui/TuiControl.h"
#include "tui/frames/TextFrameLayout.h"

inline constexpr uint32_t kNoSelection = 0xFFFFFFFF;

struct TUI_FRAME {
  TUI_OBJECT object;
  TEXT_FRAME_LAYOUT layout;  // a copy of the frame's layout row
  uint32_t pageId;           // the page that owns the frame; 0 is the root page
  uint32_t controlCount;
  uint32_t selectedIndex;  // kNoSelection when none
  TUI_CONTROL** controls;  // owned, in display order
  char16_t* blankLine;     // owned: width spaces; none on the root page's frames
  uint8_t scrollBarShown;
  uint32_t firstVisible;  // the visible window, both ends inclusive
  uint32_t lastVisible;
};

struct TUI_FRAME_METHODS {
  TUI_OBJECT_METHODS object;
  EFI_STATUS (*AddControl)(TUI_FRAME* frame, const forms::SETUP_CONTROL_RECORD* record);
};

extern const TUI_FRAME_METHODS TUI_FRAME_METHODS_TABLE;

EFI_STATUS TuiFrameCreate(TUI_OBJECT** object);

inline TUI_FRAME* AsFrame(TUI_OBJECT* object) { return reinterpret_cast<TUI_FRAME*>(object); }

// One row of the control class table: the class a control kind is shown with and, when the
// notify flag is set, the function and shared record through which it reports.
struct CONTROL_CLASS_ROW {
  uint64_t kind;  // 0 ends the table
  const TUI_OBJECT_METHODS* methods;
  uint64_t notifyFlag;
  TUI_NOTIFY_FUNCTION notify;
  void* cookie;
};

// The records a control fills just before it notifies; one static record per kind, shared by
// every control of that kind, read at once by the notify function.
enum CONTROL_NOTIFY_KIND : uint32_t {
  NOTIFY_GO_TO_PAGE = 1,
  NOTIFY_VALUE_CHANGED = 2,
  NOTIFY_PASSWORD_CHANGED = 7,
  NOTIFY_TAB_SELECTED = 8,
};

struct CONTROL_NOTIFY_HEADER {
  uint32_t kind;
  uint32_t size;
};

struct NOTIFY_PAGE_RECORD {
  CONTROL_NOTIFY_HEADER header;
  uint16_t pageId;
};
static_assert(sizeof(NOTIFY_PAGE_RECORD) == 12);

struct NOTIFY_VALUE_RECORD {
  CONTROL_NOTIFY_HEADER header;
  uint32_t variableIndex;
  uint32_t offset;
  uint32_t width;
  uint32_t reserved;
  const void* data;
};
static_assert(sizeof(NOTIFY_VALUE_RECORD) == 32);

struct NOTIFY_PASSWORD_RECORD {
  CONTROL_NOTIFY_HEADER header;
  uint32_t variableIndex;
  uint32_t offset;
  uint32_t width;
  uint32_t reserved;
  const char16_t* text;
  uint8_t reserved32[8];
};
static_assert(sizeof(NOTIFY_PASSWORD_RECORD) == 40);

NOTIFY_PAGE_RECORD& GoToPageRecord();
NOTIFY_PASSWORD_RECORD& PasswordChangedRecord();

// Control-list rows are indented and leave the column right of the frame to the scroll bar.
uint16_t ControlWidthIn(const TUI_FRAME& frame);
// The rows a control needs at its width: its GetHeight, 0 and failures counted as 1.
uint16_t ControlHeightIn(TUI_FRAME& frame, TUI_CONTROL* control);
// A control takes rows when it is neither suppressed nor a check.
bool IsDisplayable(const TUI_CONTROL& control);

// True when the control at the index took the focus and is now the selected one.
bool SelectControl(TUI_FRAME* frame, uint32_t index);
enum SELECTION_DIRECTION : uint8_t { SELECTION_DOWN = 0, SELECTION_UP = 1 };
EFI_STATUS MoveSelection(TUI_FRAME* frame, uint8_t direction);
EFI_STATUS ScrollPageUp(TUI_FRAME* frame);
EFI_STATUS ScrollPageDown(TUI_FRAME* frame);
enum VISIBLE_END : uint8_t { VISIBLE_FIRST = 0, VISIBLE_LAST = 1 };
// Recomputes one end of the visible window from the other; the window always takes at least
// the control it starts from, so a control taller than the frame still scrolls.
void FitVisibleRange(TUI_FRAME* frame, uint8_t which);
// Sizes the controls of a control-list frame; false only when the scroll bar shows and the
// displayable controls now fit.
bool MeasureFrame(TUI_FRAME* frame);

// True when the key is one of the text screen's hot keys.
bool IsScreenHotKey(const KEY_CODE_RECORD& key);

// The notify functions of the class table (context: the frame that added the control).
EFI_STATUS OnSubmenuSelected(void* frame, TUI_OBJECT* control, void* record);
EFI_STATUS OnMenuTabSelected(void* frame, TUI_OBJECT* control, void* record);
EFI_STATUS OnControlValueChanged(void* frame, TUI_OBJECT* control, void* record);
EFI_STATUS OnPasswordChanged(void* frame, TUI_OBJECT* control, void* record);
