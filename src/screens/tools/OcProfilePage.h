// The O.C. profile page: the settings saved to a USB drive as a ".CMO" profile and loaded back
// through the platform's export and import, and a readable list of the current settings. Other
// modules open it through the setup services; it runs modally until the user leaves it.
#pragma once

#include <cstdint>

#include "engine/services/SetupServices.h"

namespace screens {

// The setup services' launch: LOAD_ERROR, after telling the user, when no USB drive is there.
EFI_STATUS EFIAPI LaunchOcProfileScreen(OcProfileCallback callback);

void InitOcProfileScreen();
void ListOcProfileFolder();
// The lists' requests: kListFill, kListLeft, or the chosen entry.
int32_t OnOcDriveListItem(int32_t request);
int32_t OnOcFileListItem(int32_t request);
// The page's keys: F2 saves a profile, Ctrl+F2 the settings list, Esc asks to leave.
void SaveOcProfile();
void ExitOcProfile();

// Registers the page's texts and lends the launch to the setup services.
void InstallOcProfileScreen();

}  // namespace screens
