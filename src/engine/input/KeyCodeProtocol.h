// The platform console-input driver's key interface, found on the console-input handle. Every
// key of the engine and the graphical runtime is read through it.
#pragma once

#include "engine/input/KeyRecord.h"
#include "platform/uefi/Base.h"

inline constexpr EFI_GUID KEY_CODE_PROTOCOL_GUID = {
    0x0ADFB62D, 0xFF74, 0x484C, {0x89, 0x44, 0xF8, 0x5C, 0x4B, 0xEA, 0x87, 0xA8}};

struct KEY_CODE_PROTOCOL {
  EFI_STATUS(EFIAPI* Reset)(KEY_CODE_PROTOCOL* self, BOOLEAN extendedVerification);
  // Takes one waiting key; an error when none is waiting.
  EFI_STATUS(EFIAPI* ReadKeyCode)(KEY_CODE_PROTOCOL* self, KEY_CODE_RECORD* key);
  // Signalled while a key is waiting.
  EFI_EVENT WaitForKeyCode;
};
static_assert(offsetof(KEY_CODE_PROTOCOL, ReadKeyCode) == 8);
static_assert(offsetof(KEY_CODE_PROTOCOL, WaitForKeyCode) == 16);

// Toggle-state bits of the key record.
inline constexpr uint8_t EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr uint8_t EFI_KEY_STATE_EXPOSED = 0x40;
