// The platform's hash service: SHA-256 over a list of buffers, for the setup engine's
// certificate thumbprints.
#pragma once

#include "platform/uefi/Base.h"

namespace board {

EFI_STATUS InstallHashService();

}  // namespace board
