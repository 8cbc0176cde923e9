// The Lumo driver image: its entry wires the build-time tables, then starts the setup engine.
#include "driver/BootFlowTable.h"
#include "driver/HookTable.h"
#include "engine/boot/BootLaunch.h"
#include "engine/boot/LegacyDevices.h"
#include "engine/entry/SetupEngine.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/PostDialogs.h"
#include "engine/post/SetupFrontEnd.h"
#include "forms/browser/FormBrowser.h"
#include "forms/health/DriverHealth.h"
#include "forms/special/MessagingDeviceText.h"
#include "platform/runtime/ModuleEntry.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/BrowserForms.h"
#include "screens/favourites/SetupTreeMap.h"
#include "screens/launch/FrontEnd.h"
#include "screens/lumo/LumoMode.h"
#include "screens/popups/InstallPopups.h"
#include "screens/tools/OcProfilePage.h"
#include "screens/tools/ScreenshotTool.h"
#include "screens/update/FlashUtility.h"
#include "screens/update/NetworkScreen.h"
#include "screens/vento/VentoControlPage.h"
#include "tui/dialogs/PostDialogs.h"

// Registers the tables, screens and callbacks first and starts the engine last, so that they are
// all in place when InitializeSetupEngine runs. A new screen or hook therefore belongs above the
// final return.
EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  InstallHookTable(BuildTimeHookTable());
  InstallBootFlowTable(BuildTimeBootFlowTable());
  InstallPostDialogs(&TextPostDialogs());
  screens::InstallAdvancedMode();
  screens::InstallLumoMode();
  screens::InstallFlashUtility();
  screens::InstallScreenshotTool();
  screens::InstallOcProfileScreen();
  screens::InstallNetworkScreen();
  screens::InstallPopups();
  screens::InstallVentoControl();
  screens::InstallSetupTreeMap();
  // Passes the function itself, not its result: no graphical setup runs at this point. The same
  // holds for ShowBrowserForms below.
  InstallSetupFrontEnd(screens::RunGraphicalSetup);
  forms::SetFormDisplay(screens::ShowBrowserForms);
  // These two hooks are plain global function pointers, set by assignment and not through an
  // install call; a later assignment would replace them.
  gLegacyMessagingText = forms::GetMessagingDevicePathText;
  gRepairBootController = forms::RepairDriverHealthController;
  // The image handle and system table are used only here, and the engine's status becomes the
  // result of the entry unchanged.
  return InitializeSetupEngine(image, system);
}
