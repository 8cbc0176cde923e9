// The power-on hot keys: DEL, F2 and '.' for setup, F8 for the boot menu, Key#### boot keys and
// Tab to take the logo away.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

// The default of HOOK_POLL_HOT_KEYS: acts on the next key waiting, if any.
void PollPostHotKeys(void* unused, uint64_t unusedValue);
// The same, with the lookup's status when the console input has no key-code interface.
EFI_STATUS PollPostHotKeysStatus();
