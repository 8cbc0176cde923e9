// The walk over the hand-off blocks to the capsules that the earlier boot phase found.
#pragma once

#include "platform/uefi/Base.h"

// Moves *hob past the block it points at to the next capsule block. NOT_FOUND (*hob unchanged)
// when the end of the list comes first; INVALID_PARAMETER for a null address or block. The
// first argument is not used; it keeps the form of the engine's other lookups.
EFI_STATUS FindNextCapsuleHob(void* unused, void** hob);
