#include "engine/boot/DriverHealthController.h"

#include <algorithm>
#include <vector>

#include "platform/Firmware.h"

namespace {

constexpr uint32_t kByChildController = 0x08;
constexpr uint32_t kByDriver = 0x10;

// Frees a pool buffer handed out by the firmware.
template <typename T>
class FirmwareBuffer {
 public:
  ~FirmwareBuffer() {
    if (data_ != nullptr) platform::BootServices().FreePool(static_cast<void*>(data_));
  }
  T** out() { return &data_; }
  T& operator[](size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
};

// Visits each handle once: open-protocol entries can form a cycle (a driver that opened its
// own handle, two drivers that opened each other's), which would otherwise never end.
class ManagedSearch {
 public:
  explicit ManagedSearch(EFI_HANDLE controller) : controller_(controller) {}

  // Whether an entry on `handle` names the controller; agents are searched on from there.
  bool From(EFI_HANDLE handle) {
    if (handle == nullptr || std::find(visited_.begin(), visited_.end(), handle) != visited_.end())
      return false;
    visited_.push_back(handle);
    EFI_BOOT_SERVICES& boot = platform::BootServices();
    FirmwareBuffer<EFI_GUID*> protocols;
    UINTN protocolCount = 0;
    if (EFI_ERROR(boot.ProtocolsPerHandle(handle, protocols.out(), &protocolCount))) return false;
    std::vector<EFI_HANDLE> agents;
    for (UINTN p = 0; p < protocolCount; ++p) {
      FirmwareBuffer<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
      UINTN entryCount = 0;
      if (EFI_ERROR(boot.OpenProtocolInformation(handle, protocols[p], entries.out(), &entryCount)))
        continue;
      for (UINTN e = 0; e < entryCount; ++e) {
        const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& entry = entries[e];
        if ((entry.Attributes & (kByDriver | kByChildController)) == 0) continue;
        if (entry.AgentHandle == controller_ || entry.ControllerHandle == controller_) return true;
        agents.push_back(entry.AgentHandle);
      }
    }
    return std::any_of(agents.begin(), agents.end(), [this](EFI_HANDLE a) { return From(a); });
  }

 private:
  EFI_HANDLE controller_;
  std::vector<EFI_HANDLE> visited_;
};

}  // namespace

bool IsDriverHealthController(EFI_HANDLE controller) {
  if (controller == nullptr) return false;
  FirmwareBuffer<EFI_HANDLE> handles;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_DRIVER_HEALTH_PROTOCOL_GUID, nullptr, &count, handles.out())))
    return false;
  ManagedSearch search(controller);
  for (UINTN i = 0; i < count; ++i)
    if (search.From(handles[i])) return true;
  return false;
}
