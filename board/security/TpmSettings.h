// The platform's TPM settings block: what the TPM driver is configured to do, published as a
// data interface for the setup's TPM page.
#pragma once

#include "platform/uefi/Base.h"

namespace board {

EFI_STATUS InstallTpmSettings();

}  // namespace board
