// The records other drivers hand to the POST screen dialogs: keys that end a box, the entries
// of a selection box and the fields of an input box. Their layouts are part of the interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/Base.h"

// A key of the extended message box's list, and the key a box reports.
struct POST_DIALOG_KEY {
  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
};
static_assert(sizeof(POST_DIALOG_KEY) == 8);

struct POST_SELECTION_ITEM;
// Run when its entry is chosen: (its context, the list popup, the chosen entry's index).
using PostSelectionCallback = void(EFIAPI*)(void* context, void* listPopup, uint16_t* index);

// The label ids with a meaning of their own.
inline constexpr uint16_t kSelectionSeparator = 0;
inline constexpr uint16_t kSelectionNeverShown = 1;

enum POST_SELECTION_KIND : uint8_t {
  POST_SELECTION_SELECTABLE = 0,
  POST_SELECTION_SHOWN_ONLY = 1,      // shown, never highlighted
  POST_SELECTION_HOT_KEY_CHOICE = 2,  // not shown, chosen by its hot key
  POST_SELECTION_HOT_KEY_CLOSES = 3,  // not shown, its hot key ends the box
};

struct POST_SELECTION_ITEM {
  uint16_t labelId;
  uint16_t reserved2;
  uint16_t hotKeyScanCode;
  char16_t hotKeyCharacter;
  uint32_t hotKeyShiftState;
  uint8_t reserved12[4];
  PostSelectionCallback callback;  // null: choosing the entry ends the box
  void* callbackContext;
  uint8_t kind;  // POST_SELECTION_KIND
  uint8_t reserved33[7];
};
static_assert(sizeof(POST_SELECTION_ITEM) == 40);
static_assert(offsetof(POST_SELECTION_ITEM, callback) == 16);
static_assert(offsetof(POST_SELECTION_ITEM, kind) == 32);

inline bool HasHotKey(const POST_SELECTION_ITEM& item) {
  return item.hotKeyScanCode != 0 || item.hotKeyCharacter != 0 || item.hotKeyShiftState != 0;
}
inline bool IsHiddenKind(uint8_t kind) {
  return kind == POST_SELECTION_HOT_KEY_CHOICE || kind == POST_SELECTION_HOT_KEY_CLOSES;
}

enum POST_INPUT_FILTER : uint8_t {
  POST_INPUT_DIGITS = 1,
  POST_INPUT_LETTERS = 2,
  POST_INPUT_LETTERS_AND_DIGITS = 3,
  POST_INPUT_BY_FUNCTION = 4,
};

struct POST_INPUT_FIELD {
  uint16_t promptId;
  uint8_t maximumLength;  // characters
  uint8_t filter;         // POST_INPUT_FILTER; any other value accepts every character
  uint8_t masked;         // 1: a password
  uint8_t reserved5[3];
  // The initial text on entry, the typed text on success; room for maximumLength + 1.
  char16_t* buffer;
};
static_assert(sizeof(POST_INPUT_FIELD) == 16);

// The input box's filter function: non-zero accepts the character.
using PostInputFilter = uint8_t(EFIAPI*)(uint16_t fieldIndex, char16_t character,
                                         const char16_t* currentText);
