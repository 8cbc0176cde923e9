// The standard and manufacturing default caches: the values in storage, overlaid with the
// default images that the platform keeps in StdDefaults and MfgDefaults; the standard defaults
// of the boot and driver orders come from DefaultBootOrder and DefaultDriverOrder.
#pragma once

#include "forms/cache/VariableCache.h"
#include "forms/defaults/NvarWalker.h"

namespace forms {

// Builds both default caches and the default orders, and remembers the language at entry.
EFI_STATUS BuildDefaultCaches();
// Fills both default caches from storage and the stored default images.
EFI_STATUS LoadStoredDefaults();
// Overlays one variable's default from an image onto `entry`. The password variable keeps the
// two password fields that the entry holds.
void ApplyStoredDefaults(uint32_t index, const NVAR_WALKER& walker, VARIABLE_CACHE_ENTRY& entry);

}  // namespace forms
