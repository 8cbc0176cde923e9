// The front end between the launch and the main loop: the element tree of the screen, the
// fixed screens, the POST screen services lent to the front end, and the setup session.
#pragma once

#include "platform/uefi/Base.h"

namespace screens {

// The firmware update utility as the launch starts it: in place of the setup session when the
// platform booted to update or recover its firmware, and after it when it was asked for.
struct FlashUtilityLaunch {
  bool (*bootModeRunsUtility)() = nullptr;
  bool (*requested)() = nullptr;
  EFI_STATUS (*run)() = nullptr;
};
void InstallFlashUtilityLaunch(const FlashUtilityLaunch& launch);

// Runs the front end until the user leaves setup. A session that cannot open returns its
// status at once, without entering the main loop.
EFI_STATUS RunFrontEndMain();

// The setup session marks the engine's parse tables for release when it prepared them; the
// launch releases them once the front end is down, unless the session built its screens on them
// (a later entry shows those screens again).
void MarkSessionTablesForRelease();
void ReleaseSessionTablesIfMarked();

}  // namespace screens
