#include "board/network/Ip4ConfigService.h"

#include <array>
#include <cstring>

#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Ip4Config.h"

namespace board {
namespace {

struct Ip4ConfigInterface {
  EFI_IP4_CONFIG_PROTOCOL protocol;  // first: the interface pointer is the record's
  EFI_IP4_CONFIG2_PROTOCOL* second = nullptr;
};
std::array<Ip4ConfigInterface, 4> gInterfaces{};

Ip4ConfigInterface& InterfaceOf(EFI_IP4_CONFIG_PROTOCOL* self) {
  return *reinterpret_cast<Ip4ConfigInterface*>(self);
}

EFI_STATUS SetPolicy(EFI_IP4_CONFIG2_PROTOCOL* second, EFI_IP4_CONFIG2_POLICY policy) {
  return second->SetData(second, Ip4Config2DataTypePolicy, sizeof(policy), &policy);
}

// Configuration is by DHCP; the stack signals nothing back, so `done` is signalled once the
// policy is set and GetData tells whether an address has come yet.
EFI_STATUS EFIAPI Start(EFI_IP4_CONFIG_PROTOCOL* self, EFI_EVENT done, EFI_EVENT) {
  if (self == nullptr || done == nullptr) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = SetPolicy(InterfaceOf(self).second, Ip4Config2PolicyDhcp);
  if (!EFI_ERROR(status)) platform::BootServices().SignalEvent(done);
  return status;
}

EFI_STATUS EFIAPI Stop(EFI_IP4_CONFIG_PROTOCOL* self) {
  if (self == nullptr) return EFI_INVALID_PARAMETER;
  return SetPolicy(InterfaceOf(self).second, Ip4Config2PolicyStatic);
}

// The address record of the interface's information; the routes stay the stack's, as the
// older interface's caller expects of a record it did not allocate.
EFI_STATUS EFIAPI GetData(EFI_IP4_CONFIG_PROTOCOL* self, UINTN* size, EFI_IP4_IPCONFIG_DATA* data) {
  if (self == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  EFI_IP4_CONFIG2_PROTOCOL* second = InterfaceOf(self).second;
  UINTN infoSize = 0;
  EFI_STATUS status = second->GetData(second, Ip4Config2DataTypeInterfaceInfo, &infoSize, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_DEVICE_ERROR;
  platform::PoolPtr<uint8_t> buffer = platform::MakePoolArray<uint8_t>(infoSize);
  if (!buffer) return EFI_OUT_OF_RESOURCES;
  status = second->GetData(second, Ip4Config2DataTypeInterfaceInfo, &infoSize, buffer.get());
  if (EFI_ERROR(status)) return status;
  if (infoSize < sizeof(EFI_IP4_CONFIG2_INTERFACE_INFO)) return EFI_DEVICE_ERROR;
  EFI_IP4_CONFIG2_INTERFACE_INFO info;
  std::memcpy(&info, buffer.get(), sizeof(info));
  if (info.StationAddress == EFI_IPv4_ADDRESS{}) return EFI_NOT_STARTED;
  if (*size < sizeof(EFI_IP4_IPCONFIG_DATA)) {
    *size = sizeof(EFI_IP4_IPCONFIG_DATA);
    return EFI_BUFFER_TOO_SMALL;
  }
  if (data == nullptr) return EFI_INVALID_PARAMETER;
  *size = sizeof(EFI_IP4_IPCONFIG_DATA);
  *data = {info.StationAddress, info.SubnetMask, 0, nullptr};
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS InstallIp4ConfigInterfaces() {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_IP4_CONFIG2_PROTOCOL_GUID, nullptr, &count, &handles);
  if (EFI_ERROR(status)) return status;
  size_t used = 0;
  for (UINTN i = 0; i < count && used < gInterfaces.size(); ++i) {
    auto* second = platform::HandleProtocol<EFI_IP4_CONFIG2_PROTOCOL>(
        handles[i], EFI_IP4_CONFIG2_PROTOCOL_GUID);
    if (second == nullptr) continue;
    Ip4ConfigInterface& added = gInterfaces[used];
    added.protocol = {Start, Stop, GetData};
    added.second = second;
    EFI_HANDLE handle = handles[i];
    if (!EFI_ERROR(platform::BootServices().InstallProtocolInterface(
            &handle, &EFI_IP4_CONFIG_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &added.protocol)))
      ++used;
  }
  platform::BootServices().FreePool(static_cast<void*>(handles));
  return used == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

}  // namespace board
