#include "forms/browser/FormBrowser.h"

#include "forms/browser/BrowserCallback.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace forms {
namespace {

constexpr UINTN kBrowserActionRequestNone = 0;

// Showing a driver's forms is the setup front end's work, and this driver does not carry one
// yet: the call is checked and refused, and the caller is told that no action is requested.
EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, const EFI_HII_HANDLE* handles,
                           UINTN handleCount, const EFI_GUID*, uint16_t,
                           const EFI_SCREEN_DESCRIPTOR*, UINTN* actionRequest) {
  if (handles == nullptr || handleCount == 0) return EFI_INVALID_PARAMETER;
  if (actionRequest != nullptr) *actionRequest = kBrowserActionRequestNone;
  return EFI_UNSUPPORTED;
}

EFI_FORM_BROWSER2_PROTOCOL gEngineFormBrowser = {SendForm, BrowserCallback};

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL& EngineFormBrowser() { return gEngineFormBrowser; }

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
