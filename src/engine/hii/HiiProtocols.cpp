#include "engine/hii/HiiProtocols.h"

#include "platform/Firmware.h"
#include "platform/PerBinding.h"

namespace {

platform::PerBinding<HII_PROTOCOLS> gHii;

template <typename Protocol>
EFI_STATUS Locate(const EFI_GUID& guid, Protocol*& slot) {
  void* interface = nullptr;
  EFI_STATUS status = platform::BootServices().LocateProtocol(&guid, nullptr, &interface);
  slot = EFI_ERROR(status) ? nullptr : static_cast<Protocol*>(interface);
  return status;
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  HII_PROTOCOLS& hii = gHii.Get();
  EFI_STATUS status = Locate(EFI_HII_FONT_PROTOCOL_GUID, hii.font);
  if (EFI_ERROR(status)) return status;
  status = Locate(EFI_HII_DATABASE_PROTOCOL_GUID, hii.database);
  if (EFI_ERROR(status)) return status;
  status = Locate(EFI_HII_STRING_PROTOCOL_GUID, hii.string);
  if (EFI_ERROR(status)) return status;
  if (hii.configRouting == nullptr) Locate(EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, hii.configRouting);
  return EFI_SUCCESS;
}

const HII_PROTOCOLS& HiiProtocols() { return gHii.Get(); }
