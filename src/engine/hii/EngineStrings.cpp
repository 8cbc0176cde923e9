#include "engine/hii/EngineStrings.h"

#include "platform/Firmware.h"

void RegisterEngineStrings(EFI_HANDLE image) {
  void* list = nullptr;
  auto& boot = platform::BootServices();
  if (EFI_ERROR(boot.OpenProtocol(image, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &list, image, nullptr,
                                  EFI_OPEN_PROTOCOL_GET_PROTOCOL)) ||
      list == nullptr)
    return;
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (database == nullptr) return;
  EFI_HII_HANDLE handle = nullptr;
  if (!EFI_ERROR(database->NewPackageList(
          database, static_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list), nullptr, &handle)))
    SetEngineHiiHandle(handle);
}

void RemoveEngineStrings() {
  EFI_HII_HANDLE handle = EngineHiiHandle();
  if (handle == nullptr) return;
  auto* database =
      platform::LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (database != nullptr) database->RemovePackageList(database, handle);
  SetEngineHiiHandle(nullptr);
}
