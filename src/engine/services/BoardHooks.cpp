#include "engine/services/BoardHooks.h"

#include <cstring>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/LegacyBios.h"

namespace {

constexpr EFI_GUID kLastBootGuid = {
    0xB540A530, 0x6978, 0x4DA7, {0x91, 0xCB, 0x72, 0x07, 0xD7, 0x64, 0xD2, 0x62}};
constexpr EFI_GUID kResetRequestGuid = {
    0x6CECD5BB, 0x28B5, 0x479A, {0x95, 0x32, 0x69, 0x9B, 0x9A, 0x09, 0x12, 0xDE}};
constexpr EFI_GUID kAtaDevicesGuid = {
    0xB2FA4764, 0x3B6E, 0x43D3, {0x91, 0xDF, 0x87, 0xD1, 0x5A, 0x3E, 0x56, 0x68}};

constexpr uint16_t kCmosIndexPort = 0x72;
constexpr uint16_t kCmosDataPort = 0x73;
constexpr uint8_t kCmosFlagByte = 0x84;
constexpr uint8_t kCmosFlagBit = 0x02;

// The platform's ATA device interface: the head of its device list at byte 88, the non-data
// command service in function slot 22; each device record links to the next through the link
// at its byte 920.
constexpr size_t kDeviceListHead = 88;
constexpr size_t kNonDataCommandSlot = 22;
constexpr size_t kDeviceLink = 920;
constexpr size_t kDeviceIdentify = 187;      // u16, 0xFFFF: no device
constexpr size_t kDeviceSataFeatures = 191;  // bit 0x40: Serial ATA features supported
constexpr size_t kDeviceSsp = 291;           // u16, bit 1 supported, bit 2 enabled
constexpr size_t kMostAtaHandles = 255;
constexpr size_t kMostDevices = 64;
constexpr size_t kCommandBlockSize = 49;
// The bytes of a command block that SET FEATURES uses: its subcommand, the feature it names and
// the ATA command itself.
constexpr size_t kCommandFeatures = 12;
constexpr size_t kCommandSectorCount = 14;
constexpr size_t kCommandOpcode = 23;
constexpr uint8_t kAtaSetFeatures = 0xEF;
constexpr uint8_t kDisableSataFeature = 0x90;
constexpr uint8_t kSataFeatureSsp = 6;

using NonDataCommand = EFI_STATUS(EFIAPI*)(void* interface, void* device, void* command);

template <typename T>
T ReadAt(const uint8_t* base, size_t offset) {
  T value{};
  std::memcpy(static_cast<void*>(&value), base + offset, sizeof(T));
  return value;
}

bool WantsSspOff(const uint8_t* device) {
  const auto ssp = ReadAt<uint16_t>(device, kDeviceSsp);
  return ReadAt<uint16_t>(device, kDeviceIdentify) != 0xFFFF &&
         (device[kDeviceSataFeatures] & 0x40) != 0 && (ssp & 0x2) != 0 && (ssp & 0x4) == 0;
}

// SET FEATURES, disable, Software Settings Preservation.
void DisableSsp(uint8_t* interface, uint8_t* device) {
  uint8_t command[kCommandBlockSize] = {};
  command[kCommandFeatures] = kDisableSataFeature;
  command[kCommandSectorCount] = kSataFeatureSsp;
  command[kCommandOpcode] = kAtaSetFeatures;
  auto** slots = reinterpret_cast<NonDataCommand*>(interface);
  slots[kNonDataCommandSlot](interface, device, command);
}

}  // namespace

void DeleteLastBoot() {
  platform::RuntimeServices().SetVariable(u"LastBoot", &kLastBootGuid, EFI_VARIABLE_NON_VOLATILE, 0,
                                          nullptr);
}

void RetryLegacyBootCurrent() {
  auto* legacy = platform::LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>(EFI_LEGACY_BIOS_PROTOCOL_GUID);
  if (legacy == nullptr) return;
  uint16_t hddCount = 0;
  void* hddInfo = nullptr;
  uint16_t bbsCount = 0;
  uint8_t* bbsTable = nullptr;
  if (EFI_ERROR(legacy->GetBbsInfo(legacy, &hddCount, &hddInfo, &bbsCount, &bbsTable))) return;
  uint16_t current = 0;
  UINTN size = sizeof(current);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(u"BootCurrent", &EFI_GLOBAL_VARIABLE_GUID,
                                                        nullptr, &size, &current)) ||
      size != sizeof(current))
    return;
  BOOT_OPTION* option = FindBootOption(current);
  if (option == nullptr || !option->isBbs()) return;
  EFI_DEVICE_PATH_PROTOCOL* path = option->path();
  for (uint16_t device = 1; device < option->legacyDeviceCount(); ++device)
    legacy->LegacyBoot(legacy, path, 0, nullptr);
}

void RunPendingResetRequest() {
  void* interface = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateProtocol(&kResetRequestGuid, nullptr, &interface)))
    return;
  auto* request = static_cast<uint8_t*>(interface);
  if (request[0] == 0) return;
  request[0] = 0;
  platform::RuntimeServices().ResetSystem(static_cast<EFI_RESET_TYPE>(request[1]), EFI_SUCCESS, 0,
                                          nullptr);
}

void ClearCmosFlagBit() {
  platform::IoWrite8(kCmosIndexPort, kCmosFlagByte);
  const uint8_t value = platform::IoRead8(kCmosDataPort);
  platform::IoWrite8(kCmosDataPort, value & static_cast<uint8_t>(~kCmosFlagBit));
}

void DisableSataSoftwareSettingsPreservation() {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(ByProtocol, &kAtaDevicesGuid, nullptr,
                                                            &count, &handles)))
    return;
  for (UINTN h = 0; h < count && h < kMostAtaHandles; ++h) {
    void* found = nullptr;
    if (EFI_ERROR(platform::BootServices().HandleProtocol(handles[h], &kAtaDevicesGuid, &found)))
      continue;
    auto* interface = static_cast<uint8_t*>(found);
    // The list is circular through its head; a bounded walk also survives a broken link.
    uint8_t* head = interface + kDeviceListHead;
    uint8_t* link = ReadAt<uint8_t*>(head, 0);
    for (size_t n = 0; link != nullptr && link != head && n < kMostDevices; ++n) {
      uint8_t* device = link - kDeviceLink;
      if (WantsSspOff(device)) DisableSsp(interface, device);
      link = ReadAt<uint8_t*>(link, 0);
    }
  }
  platform::BootServices().FreePool(static_cast<void*>(handles));
}
