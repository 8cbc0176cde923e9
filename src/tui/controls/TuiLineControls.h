// The controls that show a line of text: a label (the engine's own entries), a TEXT statement
// with its second text beside the prompt, a submenu that opens its target page on Enter, and the
// tab bar of the top-level pages at the top of the text screen.
#pragma once

#include "tui/TuiPopup.h"

struct TUI_LABEL {
  TUI_CONTROL control;
  uint8_t focusedColourA;  // used instead of colourA and colourB while focused
  uint8_t focusedColourB;
};

// An ACTION question and a RESET_BUTTON statement: a prompt drawn like a label.
struct TUI_ACTION {
  TUI_CONTROL control;
  uint8_t focusedColourA;
  uint8_t focusedColourB;
  uint8_t refreshCountdown;
};

struct TUI_RESET_BUTTON {
  TUI_CONTROL control;
  uint8_t focusedColourA;
  uint8_t focusedColourB;
};

struct TUI_TEXT {
  TUI_CONTROL control;
  char16_t* prompt;  // owned copies
  uint16_t valueColumn;
  char16_t* secondText;
  uint8_t refreshCountdown;
};

struct TUI_SUBMENU {
  TUI_CONTROL control;
  uint8_t focusedMarkerColour;
  uint8_t markerColour;
  uint8_t focusedBackground;
  uint8_t background;
  uint8_t refreshCountdown;
};

struct TAB_ENTRY {
  EFI_HII_HANDLE handle;
  uint16_t pageId;
  EFI_STRING_ID title;
};

struct TUI_TAB_BAR {
  TUI_CONTROL control;
  uint8_t currentColourA;
  uint8_t currentColourB;
  uint16_t tabCount;
  uint16_t currentTab;
  uint8_t childPageMode;  // the bar of a page below a top-level page: only its tab shows
  uint8_t usableWidth;
  uint16_t firstShownTab;  // results of the last Draw
  uint16_t tabPageIndex;
  uint16_t tabPageCount;
  uint16_t tabsShown;
  TAB_ENTRY* tabs;  // owned
};

// Slot 10 and, for the text and the tab bar, slot 11; the first two members match
// TUI_POPUP_METHODS, so every control's height is asked the same way.
struct TUI_LINE_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
};
struct TUI_TEXT_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
  // A null argument keeps that text.
  EFI_STATUS (*SetText)(TUI_CONTROL* control, const char16_t* prompt, const char16_t* second);
};
struct TUI_TAB_BAR_METHODS {
  TUI_CONTROL_METHODS control;
  EFI_STATUS (*GetHeight)(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
  EFI_STATUS (*SetWidth)(TUI_CONTROL* control, uint16_t width);
};

extern const TUI_LINE_METHODS TUI_LABEL_METHODS_TABLE;
extern const TUI_TEXT_METHODS TUI_TEXT_METHODS_TABLE;
extern const TUI_LINE_METHODS TUI_SUBMENU_METHODS_TABLE;
extern const TUI_TAB_BAR_METHODS TUI_TAB_BAR_METHODS_TABLE;
extern const TUI_LINE_METHODS TUI_ACTION_METHODS_TABLE;
extern const TUI_LINE_METHODS TUI_RESET_BUTTON_METHODS_TABLE;

EFI_STATUS TuiLabelCreate(TUI_OBJECT** object);
EFI_STATUS TuiTextCreate(TUI_OBJECT** object);
EFI_STATUS TuiSubmenuCreate(TUI_OBJECT** object);
EFI_STATUS TuiTabBarCreate(TUI_OBJECT** object);
EFI_STATUS TuiActionCreate(TUI_OBJECT** object);
EFI_STATUS TuiResetButtonCreate(TUI_OBJECT** object);

// Taking the focus is refused unless the control's condition state is none.
EFI_STATUS TuiLineSetFocus(TUI_CONTROL* control, uint8_t focus);
// The prompt's lines at the frame's width less 2.
EFI_STATUS TuiLineGetHeight(TUI_CONTROL* control, TUI_OBJECT* frame, uint16_t* height);
// Creates a record of `size` bytes as a control with the given table; a record it allocated is
// freed again when the control part fails.
EFI_STATUS TuiCreateControlOf(TUI_OBJECT** object, size_t size, const TUI_OBJECT_METHODS* methods);
// Lines that the text wraps to at the width, at least 1.
uint16_t WrappedLineCount(const char16_t* text, uint64_t width);
