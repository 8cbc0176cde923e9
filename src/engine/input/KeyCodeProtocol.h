// The platform console-input driver's key interface, on the console-input handle. Only its
// second entry (read one key into a 20-byte key record) and its key event are used.
#pragma once

#include "engine/input/KeyRecord.h"
#include "platform/uefi/SystemTable.h"

inline constexpr EFI_GUID KEY_CODE_PROTOCOL_GUID = {
    0x0ADFB62D, 0xFF74, 0x484C, {0x89, 0x44, 0xF8, 0x5C, 0x4B, 0xEA, 0x87, 0xA8}};

// A record with this toggle bit and neither scan code nor character only reports a change of
// the shift or toggle state: no key.
inline constexpr uint8_t EFI_KEY_STATE_EXPOSED = 0x40;

struct KEY_CODE_PROTOCOL {
  EFI_STATUS(EFIAPI* Reset)(KEY_CODE_PROTOCOL* self, BOOLEAN extendedVerification);
  EFI_STATUS(EFIAPI* ReadKey)(KEY_CODE_PROTOCOL* self, KEY_CODE_RECORD* key);
  EFI_EVENT WaitForKey;
};
