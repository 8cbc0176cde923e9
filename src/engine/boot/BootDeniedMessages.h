// The boxes shown when Secure Boot refused the image a boot option names.
#pragma once

#include "platform/uefi/Base.h"

// "Secure Boot Violation" with its Ok button, for SECURITY_VIOLATION only.
void ShowSecureBootViolation(EFI_STATUS status);
// The same box for SECURITY_VIOLATION and ACCESS_DENIED, shown as the front end's phase would,
// and the boot logo marked gone after it.
void ShowBootDeniedMessage(EFI_STATUS status);
