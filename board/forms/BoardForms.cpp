// The board's own form set. The image carries it as its HII resource (compiled from
// board-forms.json); this driver publishes it in the HII database under its own image handle, so
// that the setup engine finds it there like any other driver's forms.

#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/Hii.h"
#include "platform/uefi/LoadedImage.h"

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
  return EFI_SUCCESS;
}
