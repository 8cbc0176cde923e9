// A Unicode Collation for host tests: case-insensitive matching of ASCII names with '*', '?'
// and '[a-f]' classes, which is all that variable-name patterns use.
#pragma once

#include "platform/uefi/UnicodeCollation.h"

namespace fake {

// Installs the interface under the Unicode Collation 2 GUID on a new handle of the current fake.
EFI_UNICODE_COLLATION_PROTOCOL* InstallUnicodeCollation();

}  // namespace fake
