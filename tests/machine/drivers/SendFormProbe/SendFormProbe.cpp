// A test driver dispatched after the engine: before the power-on flow runs, it publishes a form
// set of two forms and asks the form browser to show the second one, as a driver's configuration
// tool would. It reports what SendForm returned once the user has left.

#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/FormBrowser.h"
#include "platform/uefi/Hii.h"

namespace {

alignas(8) constexpr uint8_t kForms[] = {
#include "send-form.inc"
};
constexpr uint16_t kAskedForm = 2;

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  auto* browser =
      platform::LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>(EFI_FORM_BROWSER2_PROTOCOL_GUID);
  if (database == nullptr || browser == nullptr) {
    platform::Trace("send form probe: no database or browser\n");
    return EFI_SUCCESS;
  }
  EFI_HII_HANDLE handle = nullptr;
  EFI_STATUS status = database->NewPackageList(
      database, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(kForms), nullptr, &handle);
  platform::TraceHex("send form probe: published, status ", status);
  if (EFI_ERROR(status)) return EFI_SUCCESS;
  platform::Trace("send form probe: showing its forms\n");
  UINTN request = 0xFF;
  status = browser->SendForm(browser, &handle, 1, nullptr, kAskedForm, nullptr, &request);
  platform::TraceHex("send form probe: send form returned, status ", status);
  platform::TraceHex("send form probe: send form request ", request);
  database->RemovePackageList(database, handle);
  return EFI_SUCCESS;
}
