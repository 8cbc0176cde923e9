// The engine's action codes and the default maps from keys and pointer events to them, shared
// by every text-mode control, the graphical runtime and the front end.
#pragma once

#include "engine/input/KeyRecord.h"

enum KEYCODE : uint8_t {
  KEYCODE_NONE = 0,
  KEYCODE_LEFT = 1,
  KEYCODE_RIGHT = 2,
  KEYCODE_UP = 3,
  KEYCODE_DOWN = 4,
  KEYCODE_PAGE_UP = 5,
  KEYCODE_PAGE_DOWN = 6,
  KEYCODE_TAB = 7,
  KEYCODE_SHIFT_TAB = 8,
  KEYCODE_ENTER = 9,
  KEYCODE_PLUS = 10,
  KEYCODE_MINUS = 11,
  KEYCODE_BACKSPACE = 12,
  KEYCODE_ESCAPE = 13,
  KEYCODE_LETTER = 14,
  KEYCODE_DIGIT = 15,
  KEYCODE_K = 16,
  KEYCODE_M = 17,
  KEYCODE_HOME = 18,
  KEYCODE_END = 19,
  KEYCODE_POINTER_KIND_2 = 20,
  KEYCODE_POINTER_KIND_6 = 21,
  KEYCODE_POINTER_KIND_9 = 22,
  KEYCODE_SPACE = 24,
};

struct KEY_MAP_ENTRY {
  uint8_t Action;
  uint8_t Zero;
  char16_t UnicodeChar;
  uint16_t ScanCode;
  uint16_t Zero2;
  uint32_t ShiftState;
};
static_assert(sizeof(KEY_MAP_ENTRY) == 12);

// Default of the key-map hook: the first row whose character, scan code and shift state match;
// else a letter, a digit, or none.
uint64_t MapKeyByTable(KEY_CODE_RECORD* key);
// Default of the pointer-map hook.
uint64_t MapPointerByKind(POINTER_ACTION_RECORD* event);
