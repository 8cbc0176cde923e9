// The standard and manufacturing default caches: the values in storage, overlaid with the
// default images that the platform keeps in StdDefaults and MfgDefaults; the standard defaults
// of the boot and driver orders come from DefaultBootOrder and DefaultDriverOrder, the legacy
// groups' from DefaultLegacyDevOrder as far as it fits the devices present.
#pragma once

#include "forms/cache/VariableCache.h"
#include "forms/defaults/NvarWalker.h"
#include "forms/records/SetupPageRecord.h"

namespace forms {

// Builds both default caches and the default orders, and remembers the language at entry.
EFI_STATUS BuildDefaultCaches();
// Fills both default caches from storage and the stored default images.
EFI_STATUS LoadStoredDefaults();
// Overlays one variable's default from an image onto `entry`. The password variable keeps the
// two password fields that the entry holds.
void ApplyStoredDefaults(uint32_t index, const NVAR_WALKER& walker, VARIABLE_CACHE_ENTRY& entry);
// For a page parsed while setup runs: its controls' own defaults go into both default caches.
// Variables from `firstNewVariable` on came with the page's form set; those that storage does
// not hold take the standard defaults in the edited cache too.
EFI_STATUS CopyPageDefaultsToCaches(const SETUP_PAGE_RECORD& page, uint32_t firstNewVariable);

}  // namespace forms
