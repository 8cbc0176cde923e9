#include "forms/browser/FormBrowser.h"

#include "engine/console/ConsoleScreen.h"
#include "engine/hii/VersionStrings.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/post/PostToBoot.h"
#include "forms/browser/BrowserCallback.h"
#include "forms/cache/VariableCache.h"
#include "forms/parse/FormPackageExport.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/parse/PendingPackages.h"
#include "forms/records/FormTables.h"
#include "forms/session/SetupData.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/Console.h"

namespace forms {
namespace {

constexpr uint8_t kOkBox = 1;

platform::PerBinding<FormDisplayFunction> gFormDisplay;
platform::PerBinding<bool> gSendFormRunning;

// A caller inside setup, or inside another SendForm, is told so on the screen.
EFI_STATUS RefuseNestedCall() {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post != nullptr && post->ShowMessageDialog != nullptr) {
    uint8_t pressed = 0;
    post->ShowMessageDialog(u"SendForm Unsupported",
                            u"SendForm Not suppored Nestedly or from Valid Setup Context!", kOkBox,
                            &pressed);
  }
  return EFI_UNSUPPORTED;
}

// The caller's handles that carry a form set.
std::vector<EFI_HII_HANDLE> HandlesWithForms(const EFI_HII_HANDLE* handles, UINTN count) {
  std::vector<EFI_HII_HANDLE> kept;
  for (UINTN i = 0; i < count; ++i) {
    uint64_t size = 0;
    if (ExportFormPackage(handles[i], size).bytes) kept.push_back(handles[i]);
  }
  return kept;
}

// Runs at TPL_APPLICATION, as the screens need, and gives the caller its own level back.
class ApplicationPriority {
 public:
  ApplicationPriority() : caller_(platform::BootServices().RaiseTPL(TPL_HIGH_LEVEL)) {
    platform::BootServices().RestoreTPL(TPL_APPLICATION);
  }
  ~ApplicationPriority() {
    if (caller_ > TPL_APPLICATION) platform::BootServices().RaiseTPL(caller_);
  }
  ApplicationPriority(const ApplicationPriority&) = delete;
  ApplicationPriority& operator=(const ApplicationPriority&) = delete;

 private:
  EFI_TPL caller_;
};

EFI_STATUS ShowRequest(uint16_t formId, EFI_BROWSER_ACTION_REQUEST* request) {
  if (!SignOnDone()) ShowSignOnScreen();
  if (!PostLogoScreenDone()) ShowPostLogoScreen();
  if (!gVariableCache->exists()) {
    FreeVariableSnapshot();
    LoadVariableCache(nullptr);
  }
  ApplicationPriority priority;
  // A driver may ask before the power-on flow filled in the version line and the title.
  FormatVersionStrings();
  if (EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = platform::SystemTable().ConIn; input != nullptr)
    input->Reset(input, false);
  if (EFI_EVENT& timer = PostKeyTimer(); timer != nullptr) {
    platform::BootServices().CloseEvent(timer);
    timer = nullptr;
  }
  EFI_STATUS status = InitializeSetupData();
  if (EFI_ERROR(status)) return status;
  const FormDisplayFunction display = gFormDisplay.Get();
  if (display == nullptr) {
    platform::TraceHex("forms: no screens to show the caller's forms; pages prepared ",
                       PageCount());
    return EFI_UNSUPPORTED;
  }
  const uint8_t enterSetup = gEnterSetupRequest;
  status = display(formId, request);
  gEnterSetupRequest = enterSetup;
  return status;
}

EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, const EFI_HII_HANDLE* handles,
                           UINTN handleCount, const EFI_GUID* formSetGuid, uint16_t formId,
                           const EFI_SCREEN_DESCRIPTOR*, UINTN* actionRequest) {
  if (gSetupRunning != 0 || gSendFormRunning.Get()) return RefuseNestedCall();
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  EFI_STATUS status = EFI_INVALID_PARAMETER;
  if (handles != nullptr && handleCount != 0) {
    FORM_BROWSER_REQUEST& asked = gSendFormRequest.Get();
    asked.handles = HandlesWithForms(handles, handleCount);
    asked.formSetGuid.reset();
    if (formSetGuid != nullptr) asked.formSetGuid = *formSetGuid;
    status = EFI_NOT_FOUND;
    if (asked.active()) {
      gSendFormRunning.Get() = true;
      status = ShowRequest(formId, &request);
      gSendFormRunning.Get() = false;
    }
    gSendFormRequest.Get() = FORM_BROWSER_REQUEST{};
    // The caller's forms close; the tables go back to the setup data's, with a cache that
    // matches them.
    CloseSetupData();
    LoadVariableCache(nullptr);
  }
  DiscardPendingPackages();
  FreeVariableSnapshot();
  if (actionRequest != nullptr) *actionRequest = request;
  return status;
}

EFI_FORM_BROWSER2_PROTOCOL gEngineFormBrowser = {SendForm, BrowserCallback};

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL& EngineFormBrowser() { return gEngineFormBrowser; }

void SetFormDisplay(FormDisplayFunction display) { gFormDisplay.Get() = display; }

void RemoveExistingFormBrowser(EFI_HANDLE engineHandle) {
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  UINTN size = 0;
  EFI_STATUS status =
      boot.LocateHandle(ByProtocol, &EFI_FORM_BROWSER2_PROTOCOL_GUID, nullptr, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL || size == 0) return;
  auto handles = platform::MakePoolArray<EFI_HANDLE>(size / sizeof(EFI_HANDLE));
  if (!handles || EFI_ERROR(boot.LocateHandle(ByProtocol, &EFI_FORM_BROWSER2_PROTOCOL_GUID, nullptr,
                                              &size, handles.get())))
    return;
  for (UINTN i = 0; i < size / sizeof(EFI_HANDLE); ++i) {
    EFI_HANDLE handle = handles.get()[i];
    if (handle == engineHandle) continue;
    void* browser = platform::HandleProtocol<void>(handle, EFI_FORM_BROWSER2_PROTOCOL_GUID);
    if (browser != nullptr)
      boot.UninstallProtocolInterface(handle, &EFI_FORM_BROWSER2_PROTOCOL_GUID, browser);
  }
}

}  // namespace forms
