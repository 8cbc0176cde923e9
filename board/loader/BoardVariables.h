// The vendor GUID of the board's own variables: the marker of a store whose boot options the
// board has written, and the request to take a capsule delivered on disk at the next boot.
#pragma once

#include "platform/uefi/Base.h"

namespace board {

inline constexpr EFI_GUID kBoardVariableGuid = {
    0x2C7E3A55, 0x6E0B, 0x4F5D, {0x9A, 0x41, 0x3B, 0x8D, 0x27, 0xC6, 0x10, 0xE4}};

}  // namespace board
