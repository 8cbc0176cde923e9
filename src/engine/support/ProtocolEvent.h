// How the engine tells other modules that something happened: it installs a null interface
// under a GUID and removes it at once, so every protocol-notify event registered for that GUID
// fires. Only the standard event groups are signalled as groups.
#pragma once

#include "platform/uefi/Base.h"

// SUCCESS once the notification went out; the install's or the removal's failure otherwise.
EFI_STATUS SignalProtocolEvent(const EFI_GUID& guid);
