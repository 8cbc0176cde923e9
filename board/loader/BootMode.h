// The boot mode of the hand-off block list, which the emulated machine always leaves at full
// configuration. The board sets what a real board's early phase would:
//  - flash update, when the operating system asked for a capsule delivered on disk before the
//    reset (the board's variable "CapsuleOnDisk", one byte, not 0); the first file of
//    \EFI\UpdateCapsule on any volume is read into memory, handed over as a capsule block and
//    deleted. The request is the board's own because the machine's stock boot manager deletes
//    an OsIndications that holds the standard bit for it, which it does not support;
//  - recovery, while the board's recovery jumper is set (the emulator's configuration item
//    "opt/org.lumo/recovery").
#pragma once

#include "platform/uefi/Base.h"

namespace board {

struct BootModeHandOff {
  uint32_t bootMode = 0;  // full configuration
  void* capsule = nullptr;
  uint64_t length = 0;
};

BootModeHandOff TakeBootMode();

// Publishes a mode other than full configuration (and the capsule) in a copy of the hand-off
// block list that replaces the original in the configuration table.
EFI_STATUS PublishBootMode(const BootModeHandOff& handOff);

}  // namespace board
