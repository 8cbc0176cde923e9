// The boot, driver and legacy orders as storage takes them from the cache, where disabled slots
// hold the lists' disabled markers. The whole save and a driver's page submit both store them so.
#pragma once

#include "forms/cache/VariableCache.h"

namespace forms {

// Stores the cached BootOrder (index 7) or DriverOrder (23): the options it names become active,
// the others inactive, and each disabled slot names the next inactive option. A disabled slot
// with no option left for it is dropped rather than stored as a number that names nothing.
EFI_STATUS StoreCachedOrder(uint32_t index);

// Stores the cached legacy device order, disabled devices as the stored form marks them, and
// the device paths of the disabled devices in DisabledDevs (deleted when there is none).
void SaveLegacyDevOrder(VARIABLE_CACHE_ENTRY& entry);

}  // namespace forms
