// The boot options of a compatibility module: one BBS option per device type of the BBS table,
// in BootOrder behind the options there are, and the device groups of LegacyDevOrder. Without
// the compatibility module they are taken out again.
#pragma once

#include <span>

#include "platform/uefi/LegacyBios.h"

namespace board {

// Adds what is missing: an option per device type, its number at the end of BootOrder, and
// LegacyDevOrder with every device of the table when there is none. The user's order stays.
void InstallLegacyBootOptions(std::span<const BBS_TABLE> table);

// Deletes every BBS option and takes it out of BootOrder; LegacyDevOrder goes with them.
void RemoveLegacyBootOptions();

}  // namespace board
