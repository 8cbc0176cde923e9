// Deleting boot and driver options at the user's request in setup. The lists and the cached
// orders change at once; the Boot#### or Driver#### variable goes when the values are saved,
// so that a discarded visit leaves it in place.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

// "SUCCESS" / "Boot Option Deleted Successfully" once done; NOT_FOUND for a number that names
// no option and ACCESS_DENIED for a legacy option, both changing nothing.
EFI_STATUS DeleteBootOption(uint16_t number);
void DeleteDriverOption(uint16_t number);
// HOOK_VALUES_SAVED: deletes the variables of the options deleted since the last save.
void CommitDeletedOptions();
