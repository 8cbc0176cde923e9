// The key record of the platform's key-code interface: the standard key data, then bytes that
// the platform fills and the engine passes on unread.
#pragma once

#include "platform/uefi/Base.h"

struct KEY_CODE_RECORD {
  uint16_t ScanCode;
  char16_t UnicodeChar;
  uint32_t KeyShiftState;
  uint8_t KeyToggleState;
  uint8_t PlatformBytes[11];
};
static_assert(sizeof(KEY_CODE_RECORD) == 20);
static_assert(offsetof(KEY_CODE_RECORD, KeyToggleState) == 8);

// A pointer event as the text-mode controls hand it to the pointer map.
struct POINTER_ACTION_RECORD {
  uint32_t Row;
  uint32_t Column;
  uint32_t ButtonEvent;
};
