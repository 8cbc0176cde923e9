// A key bound to a handler: fires for a key action whose scan code and character are its own
// and whose shift state satisfies the wanted one.
#pragma once

#include "tui/TuiObject.h"

struct TUI_HOT_KEY {
  TUI_OBJECT object;
  uint16_t scanCode;
  char16_t character;
  uint32_t wantedShiftState;
  // The owner's, copied from the init row and not read here.
  uint32_t flag;
};
static_assert(offsetof(TUI_HOT_KEY, scanCode) == 32);
static_assert(offsetof(TUI_HOT_KEY, flag) == 40);

// A row of the owner's hot-key table: the key word holds the scan code in bits 0 to 15, the
// character in bits 16 to 31 and the wanted shift state in bits 32 to 63. The owner gives the
// handler to SetNotify.
struct TUI_HOT_KEY_ROW {
  uint64_t key;
  uint64_t handler;
  uint64_t flag;
};
static_assert(sizeof(TUI_HOT_KEY_ROW) == 24);

extern const TUI_OBJECT_METHODS TUI_HOT_KEY_METHODS;

EFI_STATUS TuiHotKeyCreate(TUI_OBJECT** object);
