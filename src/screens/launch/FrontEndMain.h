// The front end between the launch and the main loop: the element tree of the screen, the
// fixed screens, the POST screen services lent to the front end, and the setup session.
#pragma once

#include "engine/post/PostScreenProtocol.h"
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

// The front end's dialogs that stand in for the POST screen's while the front end runs (null:
// the POST screen keeps its own).
struct LentPostDialogs {
  decltype(POST_SCREEN_PROTOCOL::ShowMessageDialog) message = nullptr;
  decltype(POST_SCREEN_PROTOCOL::ShowSelectionDialog) selection = nullptr;
  decltype(POST_SCREEN_PROTOCOL::ShowProgressDialog) progress = nullptr;
};
void InstallLentPostDialogs(const LentPostDialogs& dialogs);

// Runs the front end until the user leaves setup. A session that cannot open returns its
// status at once, without entering the main loop.
EFI_STATUS RunFrontEndMain();

}  // namespace screens
