// A user's change of one slot of the boot or driver order, turned into the whole new order. A
// slot holds an option number, or the list's disabled marker for a disabled slot.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/boot/BootOptions.h"

// The order after the user put `value` into `slot`: disabling a slot closes the gap and moves the
// marker behind the enabled options (hidden ones stay where they are); putting an option into a
// disabled slot makes it the last enabled option; otherwise two options change places. The
// order is left as it is for a slot past its end.
void ApplyOrderChange(std::vector<uint16_t>& order, size_t slot, uint16_t value,
                      LOAD_OPTION_KIND kind);
