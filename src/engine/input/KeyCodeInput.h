// Reading keys through the key-code interface as every caller relies on it.
#pragma once

#include "engine/input/KeyCodeProtocol.h"

// The interface on the system table's console-input handle, or null.
KEY_CODE_PROTOCOL* LocateKeyCodeProtocol();
// A record that reports only a change of the shift or toggle state is no key.
bool IsKeyPress(const KEY_CODE_RECORD& key);
// Reads and drops the keys still waiting, until a read fails or gives no key; callers that act
// on one key at a time call it after each key they take.
void DiscardWaitingKeys(KEY_CODE_PROTOCOL* keys);
// Waits at most 50 ms for a key and drops the keys queued behind it. The wait polls, so it
// works at any TPL, also where WaitForEvent is refused. NOT_READY when no key came in time; the
// lookup's failure when the console-input handle has no key-code interface.
EFI_STATUS ReadKeyTimed(KEY_CODE_RECORD* key);
