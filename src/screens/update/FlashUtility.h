// The firmware update utility: the storage page with its drive list, folder browser and file
// list, the update-method dialog over it, and the way out. It has no loop of its own: its pages
// run in the front end's main loop, which delivers their callbacks.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Base.h"

namespace screens {

struct PageItem;

// Builds and shows the pages (once per boot), runs the capsule path of the flash-update boot
// mode and clears `EnterLumoUpdate`; the status of that write.
EFI_STATUS RunFlashUtility();
// The handler of the setup pages' special action for the utility.
EFI_STATUS LaunchFlashUtility();

void BuildFlashUtilityPage();
void BuildUpdateMethodPage();
void ShowCurrentBiosInfo();
void ListCurrentFolder();
void ExitFlashUtility();

// The lists' requests: the chosen entry's index, or one of these.
inline constexpr int32_t kListFill = -1;
inline constexpr int32_t kListLeft = -2;
int32_t OnDriveListItem(int32_t request);
int32_t OnFileListItem(int32_t request);
int32_t OnFlashPageKey();
int32_t OnFlashExitButton();
int32_t OnUpdateViaStorage();
int32_t OnUpdateViaInternet();
int32_t OnUpdateMethodNext();

// The internet path's entry points, registered by the network page: the page itself, and the
// switch that turns the platform's network stack on (true when it is on). Without them the
// internet buttons do nothing.
struct InternetPath {
  void (*openNetworkPage)() = nullptr;
  bool (*enableInternetUpdate)() = nullptr;
};
void InstallInternetPath(const InternetPath& path);
// The internet button's text: "Internet (Online)" while a connection stands.
void SetInternetOnline(bool online);
// The storage page again, as the network page's "Cancel" and its failures leave to it.
void ShowFlashStoragePage();
// Whether a file chosen on the storage page is preceded by the BitLocker notice: the stored
// `Setup` asks for it and the engine's cached copy has not yet shown it.
bool BitlockerNoticeWanted();
// The check and the flash of a downloaded image, on the storage page.
EFI_STATUS FlashDownloadedImage(std::span<const uint8_t> image);

// The folder the file list shows: a path of at most kFolderCapacity - 1 characters that always
// ends in a backslash.
inline constexpr size_t kFolderCapacity = 350;
// The folder after choosing `name` in `folder` (".." goes one folder up); false, with `folder`
// unchanged, when the result would not fit.
bool EnterFolder(char16_t* folder, const char16_t* name);
// `folder` + `name` into `path` of kFolderCapacity characters; false when it does not fit.
bool JoinFilePath(char16_t* path, const char16_t* folder, const char16_t* name);

// Registers the utility with the front end: the special action and the launch's boot-mode step.
void InstallFlashUtility();

}  // namespace screens
