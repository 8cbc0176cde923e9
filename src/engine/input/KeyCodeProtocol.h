// The platform console-input driver's key interface: one 20-byte key record per read.
#pragma once

#include "engine/input/KeyRecord.h"

inline constexpr EFI_GUID KEY_CODE_PROTOCOL_GUID = {
    0x0ADFB62D, 0xFF74, 0x484C, {0x89, 0x44, 0xF8, 0x5C, 0x4B, 0xEA, 0x87, 0xA8}};

// Toggle-state bit that, with no scan code and no character, reports only a shift change.
inline constexpr uint8_t EFI_KEY_STATE_EXPOSED = 0x40;

struct KEY_CODE_PROTOCOL {
  void* Reset;
  EFI_STATUS(EFIAPI* ReadKey)(KEY_CODE_PROTOCOL* self, KEY_CODE_RECORD* key);
  EFI_EVENT WaitForKey;
};

// True for a record that carries a key, not only a change of the shift or toggle state.
inline bool IsKeyPress(const KEY_CODE_RECORD& key) {
  return key.ScanCode != 0 || key.UnicodeChar != 0 ||
         (key.KeyToggleState & EFI_KEY_STATE_EXPOSED) == 0;
}
