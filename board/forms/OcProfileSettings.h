// The board's settings export and import behind the O.C. profile page. A ".CMO" profile is a
// header (mark, board, processor family, length, CRC-32) followed by the engine's working copy of
// `Setup`; importing puts a profile of this board back into that copy, to be kept with F10.
#pragma once

#include "engine/services/SetupServices.h"

namespace board {

INTN EFIAPI OcProfileSettings(UINTN operation, UINTN* size, void** buffer);

}  // namespace board
