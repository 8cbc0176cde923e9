#include "engine/entry/SetupEngine.h"

#include "LumoStrings.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/entry/EngineStarted.h"
#include "engine/hii/EngineStrings.h"
#include "engine/hii/HiiProtocols.h"
#include "engine/hii/PlatformLanguages.h"
#include "engine/hii/TextWidth.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/PostScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataSection.h"
#include "engine/text/TextScreen.h"
#include "forms/browser/FormBrowser.h"
#include "forms/cache/VariableCache.h"
#include "forms/parse/HiiFormSets.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Protocol.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"

namespace {

// The one handle that carries the engine's interfaces, and what is installed on it.
struct EngineInterfaces {
  EFI_HANDLE handle = nullptr;
  platform::InstalledProtocol postScreen;
  platform::InstalledProtocol formBrowser;
  platform::InstalledProtocol textScreenInfo;
};
platform::PerBinding<EngineInterfaces> gInterfaces;

// Installs the POST screen interface on a new handle and, when that worked, the engine's form
// browser in place of any other and the text-screen information beside it. Failures of the later
// installs are not fatal: other drivers then simply cannot reach those services.
void InstallEngineInterfaces() {
  EngineInterfaces& interfaces = gInterfaces.Get();
  interfaces.handle = nullptr;
  if (EFI_ERROR(interfaces.postScreen.Install(&interfaces.handle, POST_SCREEN_PROTOCOL_GUID,
                                              &EnginePostScreen())))
    return;
  forms::RemoveExistingFormBrowser(interfaces.handle);
  interfaces.formBrowser.Install(&interfaces.handle, EFI_FORM_BROWSER2_PROTOCOL_GUID,
                                 &forms::EngineFormBrowser());
  interfaces.textScreenInfo.Install(&interfaces.handle, TEXT_SCREEN_INFO_PROTOCOL_GUID,
                                    &EngineTextScreenInfo());
}

void UninstallEngineInterfaces() {
  EngineInterfaces& interfaces = gInterfaces.Get();
  interfaces.textScreenInfo.Uninstall();
  interfaces.formBrowser.Uninstall();
  interfaces.postScreen.Uninstall();
  interfaces.handle = nullptr;
}

// A failed entry leaves nothing behind: no interface, no string package, no engine state.
EFI_STATUS AbandonEntry(EFI_STATUS status) {
  platform::TraceHex("lumo: engine entry failed, status ", status);
  UninstallEngineInterfaces();
  RemoveEngineStrings();
  engine::ReleaseSetupData();
  return ReleaseEngineResources(status);
}

// Pages without a title of their own show the setup utility's title and version lines.
void SetDefaultScreenStrings() {
  engine::SCREEN_STRINGS* screen = engine::gSetupDataTables.screenStrings;
  screen->defaultTitle = strings::STR_SETUP_TITLE;
  screen->defaultSecondLine = strings::STR_VERSION_LINE;
}

}  // namespace

EFI_STATUS InitializeSetupEngine(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  platform::BindFirmware(image, system);
  platform::Trace("lumo: engine entry\n");
  RegisterEngineStrings(image);

  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return AbandonEntry(status);
  status = AllocateScreenBuffers(nullptr);
  if (EFI_ERROR(status)) return AbandonEntry(status);

  status = engine::LoadSetupData(image);
  if (EFI_ERROR(status)) return AbandonEntry(status);
  status = engine::IndexSetupData();
  if (EFI_ERROR(status)) return AbandonEntry(status);
  SetDefaultScreenStrings();
  // Before anything reads the language: the platform may have dropped the one chosen in setup.
  RestoreChosenLanguage();
  status = forms::LoadVariableCache(nullptr);
  if (EFI_ERROR(status)) return AbandonEntry(status);

  RunHook(HOOK_ENGINE_STARTED, OnEngineStarted);
  gPostPhase = POST_PHASE_NOT_STARTED;
  InstallEngineInterfaces();
  status = RegisterConsoleNotifications();
  if (EFI_ERROR(status)) return AbandonEntry(status);
  return EFI_SUCCESS;
}

EFI_STATUS ReleaseEngineResources(EFI_STATUS status) {
  forms::FreeVariableSnapshot();
  forms::gVariableCache->Release();
  forms::FreeParseTables();
  ReleaseGlyphWidths();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console != nullptr) {
    console->Reset(console, false);
    console->ClearScreen(console);
    console->EnableCursor(console, false);
  }
  return status;
}
