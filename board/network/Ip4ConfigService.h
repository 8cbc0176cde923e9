// The older IPv4 configuration interface, which the update utility counts the network devices
// by. The machine's stack offers only the second version; the board puts the older interface
// beside it on every device, answering from the second.
#pragma once

#include "platform/uefi/Base.h"

namespace board {

// One interface on every handle with the second version; NOT_FOUND when there is none.
EFI_STATUS InstallIp4ConfigInterfaces();

}  // namespace board
