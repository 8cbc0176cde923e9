#include "engine/input/KeyMap.h"

#include <array>

#include "engine/support/ShiftState.h"

namespace {

// UEFI scan codes of the keys the map knows.
enum SCAN_CODE : uint16_t {
  SCAN_UP = 0x01,
  SCAN_DOWN = 0x02,
  SCAN_RIGHT = 0x03,
  SCAN_LEFT = 0x04,
  SCAN_HOME = 0x05,
  SCAN_END = 0x06,
  SCAN_PAGE_UP = 0x09,
  SCAN_PAGE_DOWN = 0x0A,
  SCAN_ESC = 0x17,
};

constexpr uint32_t kShiftEither = SHIFT_STATE_VALID | SHIFT_STATE_SHIFT;

constexpr KEY_MAP_ENTRY Char(char16_t c, KEYCODE action, uint32_t shift = 0) {
  return {action, 0, c, 0, 0, shift};
}
constexpr KEY_MAP_ENTRY Scan(uint16_t scan, KEYCODE action) { return {action, 0, 0, scan, 0, 0}; }

// Searched in this order.
constexpr std::array<KEY_MAP_ENTRY, 18> kKeyMapTable = {{
    Char(u'\r', KEYCODE_ENTER),
    Char(u'\t', KEYCODE_TAB),
    Char(u'\t', KEYCODE_SHIFT_TAB, kShiftEither),
    Char(u'\b', KEYCODE_BACKSPACE),
    Char(u'-', KEYCODE_MINUS),
    Char(u' ', KEYCODE_SPACE),
    Char(u'+', KEYCODE_PLUS),
    Scan(SCAN_LEFT, KEYCODE_LEFT),
    Scan(SCAN_RIGHT, KEYCODE_RIGHT),
    Scan(SCAN_UP, KEYCODE_UP),
    Scan(SCAN_DOWN, KEYCODE_DOWN),
    Scan(SCAN_ESC, KEYCODE_ESCAPE),
    Scan(SCAN_PAGE_UP, KEYCODE_PAGE_UP),
    Scan(SCAN_PAGE_DOWN, KEYCODE_PAGE_DOWN),
    Char(u'k', KEYCODE_K),
    Char(u'm', KEYCODE_M),
    Scan(SCAN_HOME, KEYCODE_HOME),
    Scan(SCAN_END, KEYCODE_END),
}};

// Pointer event kinds of the platform's pointer interface and what they stand for.
struct PointerKind {
  uint32_t kind;
  KEYCODE action;
};
constexpr std::array<PointerKind, 5> kPointerKinds = {{
    {1, KEYCODE_ESCAPE},
    {2, KEYCODE_POINTER_KIND_2},
    {4, KEYCODE_ENTER},
    {6, KEYCODE_POINTER_KIND_6},
    {9, KEYCODE_POINTER_KIND_9},
}};

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

uint64_t MapKeyByTable(KEY_CODE_RECORD* key) {
  if (key == nullptr) return KEYCODE_NONE;
  for (const KEY_MAP_ENTRY& row : kKeyMapTable) {
    if (row.UnicodeChar == key->UnicodeChar && row.ScanCode == key->ScanCode &&
        MatchShiftState(key->KeyShiftState, row.ShiftState))
      return row.Action;
  }
  if (IsLetter(key->UnicodeChar)) return KEYCODE_LETTER;
  if (IsDigit(key->UnicodeChar)) return KEYCODE_DIGIT;
  return KEYCODE_NONE;
}

uint64_t MapPointerByKind(POINTER_ACTION_RECORD* event) {
  if (event == nullptr) return KEYCODE_NONE;
  for (const PointerKind& kind : kPointerKinds) {
    if (kind.kind == event->ButtonEvent) return kind.action;
  }
  return KEYCODE_NONE;
}
