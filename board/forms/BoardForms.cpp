// The board's own form set. The image carries it as its HII resource (compiled from
// board-forms.json); this driver publishes it in the HII database under its own image handle, so
// that the setup engine finds it there like any other driver's forms. Its questions marked for
// callbacks are answered here: "O.C. Profile" opens the profile page of the setup services.

#include "board/forms/OcProfileSettings.h"
#include "engine/services/SetupServices.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/Hii.h"
#include "platform/uefi/HiiConfig.h"
#include "platform/uefi/LoadedImage.h"

namespace {

// The "O.C. Profile" action of the Tool page.
constexpr uint16_t kOcProfileQuestion = 0x0F62;

EFI_STATUS EFIAPI ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t*,
                                char16_t** progress, char16_t**) {
  if (progress != nullptr) *progress = nullptr;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t*,
                              char16_t** progress) {
  if (progress != nullptr) *progress = nullptr;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                           uint16_t questionId, uint8_t, EFI_IFR_TYPE_VALUE*,
                           EFI_BROWSER_ACTION_REQUEST*) {
  if (questionId != kOcProfileQuestion) return EFI_UNSUPPORTED;
  if (action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
  auto* services = platform::LocateProtocol<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr || services->LaunchOcProfileScreen == nullptr) return EFI_UNSUPPORTED;
  const EFI_STATUS status = services->LaunchOcProfileScreen(board::OcProfileSettings);
  platform::TraceHex("board forms: o.c. profile, status ", status);
  return EFI_SUCCESS;
}

EFI_HII_CONFIG_ACCESS_PROTOCOL gConfigAccess = {ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  void* list = nullptr;
  EFI_STATUS status =
      platform::BootServices().OpenProtocol(image, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &list,
                                            image, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  if (EFI_ERROR(status)) return status;
  if (list == nullptr) return EFI_NOT_FOUND;
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (database == nullptr) return EFI_NOT_FOUND;
  EFI_HII_HANDLE handle = nullptr;
  status = database->NewPackageList(database, static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list),
                                    image, &handle);
  if (EFI_ERROR(status)) {
    platform::TraceHex("board forms: not published, status ", status);
    return status;
  }
  platform::Trace("board forms: published\n");
  status = platform::BootServices().InstallProtocolInterface(
      &image, &EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &gConfigAccess);
  if (EFI_ERROR(status)) platform::TraceHex("board forms: no callbacks, status ", status);
  return EFI_SUCCESS;
}
