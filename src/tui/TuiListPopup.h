// The centred list the user picks one entry from: the entries of the POST selection box, each a
// selection item with a kind, an optional hot key and a callback. It scrolls with a bar when the
// list is taller than the screen allows.
#pragma once

#include "engine/post/PostDialogRecords.h"
#include "engine/text/TextScreen.h"
#include "tui/TuiPopup.h"

// What InitWithItems takes: the entries, the hidden ones (kinds 2 and 3) last.
struct TUI_LIST_RECORD {
  EFI_STRING_ID titleId;  // 0: no title
  uint16_t count;
  const POST_SELECTION_ITEM* items;
  EFI_STRING_ID helpId;                        // 0: no help text below the list
  const forms::SETUP_CONTROL_RECORD* control;  // copied into the popup, or null
  uint16_t hiddenCount;
};

struct TUI_LIST_POPUP {
  TUI_POPUP popup;
  SCREEN_BUFFER* savedScreen;
  EFI_HII_HANDLE hiiHandle;
  uint16_t selection;
  uint16_t firstShown;
  uint16_t lastShown;
  uint16_t count;
  EFI_STRING_ID* optionIds;    // owned; the options of a question's list
  POST_SELECTION_ITEM* items;  // owned copies
  uint8_t scrollBar;
  uint16_t closed;  // set by the selection box when it ends
  uint16_t hiddenCount;
};

struct TUI_LIST_POPUP_METHODS {
  TUI_POPUP_METHODS popup;
  EFI_STATUS (*InitWithItems)(TUI_CONTROL* control, const TUI_LIST_RECORD* list);
};

extern const TUI_LIST_POPUP_METHODS TUI_LIST_POPUP_METHODS_TABLE;

EFI_STATUS TuiListPopupCreate(TUI_OBJECT** object);

inline TUI_LIST_POPUP* AsListPopup(TUI_OBJECT* object) {
  return reinterpret_cast<TUI_LIST_POPUP*>(object);
}
// The entries on screen, the hidden ones left out.
inline uint16_t VisibleEntries(const TUI_LIST_POPUP& list) {
  return list.count > list.hiddenCount ? static_cast<uint16_t>(list.count - list.hiddenCount) : 0;
}
// An entry the highlight may rest on: shown, not a separator, not grey.
bool IsSelectableEntry(const TUI_LIST_POPUP& list, uint16_t index);
