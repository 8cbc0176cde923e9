// A rectangle of the text screen bound to a handler: fires for a pointer action inside it while
// the current page is not modal.
#pragma once

#include "tui/TuiObject.h"

struct TUI_CLICK_AREA {
  TUI_OBJECT object;
  uint32_t left;  // all four inclusive
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  uint32_t flag;  // the owner's, copied from the init row and not read here
};
static_assert(offsetof(TUI_CLICK_AREA, left) == 32);

struct TUI_CLICK_AREA_ROW {
  uint32_t left;
  uint32_t top;
  uint32_t right;
  uint32_t bottom;
  uint64_t handler;
  uint64_t flag;
};
static_assert(sizeof(TUI_CLICK_AREA_ROW) == 32);

extern const TUI_OBJECT_METHODS TUI_CLICK_AREA_METHODS;

EFI_STATUS TuiClickAreaCreate(TUI_OBJECT** object);
