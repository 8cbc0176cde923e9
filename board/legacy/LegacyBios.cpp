#include "board/legacy/LegacyBios.h"

#include <array>
#include <cstring>
#include <string_view>

#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/DiskInfo.h"

namespace board {
namespace {

// BBS device types.
constexpr uint16_t kBbsHardDisk = 2;
constexpr uint16_t kBbsCdrom = 3;
constexpr uint16_t kBbsUsb = 5;
constexpr uint16_t kBbsEmbeddedNetwork = 6;

constexpr uint8_t kFirstHardDiskNumber = 0x80;
constexpr size_t kEntries = 4;
// The descriptions live below 1 MiB, where a segment and an offset reach them.
constexpr uint64_t kRealModeLimit = 0x9FFFF;
constexpr size_t kDescriptionBytes = 48;
constexpr size_t kIdentifyModelWord = 27;
constexpr size_t kModelCharacters = 40;

struct Device {
  uint16_t type;
  uint32_t bus, device, function;
  uint8_t classCode, subClass;
  EFI_HANDLE handle;
  char description[kDescriptionBytes];
};

std::array<BBS_TABLE, kEntries> gTable{};
size_t gCount = 0;
char* gDescriptions = nullptr;  // kEntries × kDescriptionBytes below 1 MiB

enum class Bus { Sata, Usb };

bool PathHas(EFI_HANDLE handle, uint8_t type, uint8_t subType) {
  auto* path =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  for (auto* node = reinterpret_cast<const uint8_t*>(path); node != nullptr;) {
    const uint16_t length = static_cast<uint16_t>(node[2] | node[3] << 8);
    if ((node[0] & 0x7F) == END_DEVICE_PATH_TYPE || length < sizeof(EFI_DEVICE_PATH_PROTOCOL))
      return false;
    if (node[0] == type && node[1] == subType) return true;
    node += length;
  }
  return false;
}

// The whole disk (not a partition) on that bus.
EFI_HANDLE FindDisk(Bus bus) {
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(ByProtocol, &EFI_BLOCK_IO_PROTOCOL_GUID,
                                                            nullptr, &count, &handles)))
    return nullptr;
  platform::PoolPtr<EFI_HANDLE> owner(handles);
  for (UINTN i = 0; i < count; ++i) {
    auto* io =
        platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handles[i], EFI_BLOCK_IO_PROTOCOL_GUID);
    if (io == nullptr || io->Media == nullptr || io->Media->LogicalPartition) continue;
    const bool wanted = bus == Bus::Sata ? PathHas(handles[i], MESSAGING_DEVICE_PATH, MSG_SATA_DP)
                                         : PathHas(handles[i], MESSAGING_DEVICE_PATH, MSG_USB_DP);
    if (wanted) return handles[i];
  }
  return nullptr;
}

void Describe(char* out, std::string_view prefix, std::string_view name) {
  std::memset(out, 0, kDescriptionBytes);
  size_t at = 0;
  for (char c : prefix)
    if (at + 1 < kDescriptionBytes) out[at++] = c;
  for (char c : name)
    if (at + 1 < kDescriptionBytes) out[at++] = c;
  while (at > 0 && out[at - 1] == ' ') out[--at] = '\0';
}

// The SATA disk's model from its identify data, without trailing blanks.
void DiskModel(EFI_HANDLE disk, char (&model)[kModelCharacters + 1]) {
  std::memset(model, 0, sizeof model);
  std::memcpy(model, "SATA DISK", 9);
  auto* info = disk != nullptr ? platform::HandleProtocol<EFI_DISK_INFO_PROTOCOL>(
                                     disk, EFI_DISK_INFO_PROTOCOL_GUID)
                               : nullptr;
  uint8_t identify[512] = {};
  uint32_t size = sizeof identify;
  if (info == nullptr || info->Identify == nullptr ||
      EFI_ERROR(info->Identify(info, identify, &size)) ||
      size < 2 * kIdentifyModelWord + kModelCharacters)
    return;
  for (size_t i = 0; i < kModelCharacters; ++i) {
    const uint8_t c = identify[2 * kIdentifyModelWord + (i ^ 1)];
    model[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
  }
  size_t length = kModelCharacters;
  while (length > 0 && model[length - 1] == ' ') model[--length] = '\0';
}

// What a compatibility module of this board would list: the SATA disk and the optical drive on
// the SATA controller (0:1F.2), the USB stick on the xHCI controller and the network card's
// boot agent.
std::array<Device, kEntries> Devices() {
  EFI_HANDLE sata = FindDisk(Bus::Sata);
  EFI_HANDLE usb = FindDisk(Bus::Usb);
  char model[kModelCharacters + 1];
  DiskModel(sata, model);
  std::array<Device, kEntries> devices = {{
      {kBbsHardDisk, 0, 0x1F, 2, 0x01, 0x06, sata, {}},
      {kBbsCdrom, 0, 0x1F, 2, 0x01, 0x06, nullptr, {}},
      {kBbsUsb, 0, 0x04, 0, 0x0C, 0x03, usb, {}},
      {kBbsEmbeddedNetwork, 0, 0x03, 0, 0x02, 0x00, nullptr, {}},
  }};
  Describe(devices[0].description, "P0: ", model);
  Describe(devices[1].description, "P1: ", "SATA Optical Drive");
  Describe(devices[2].description, "USB: ", "Mass Storage Device");
  Describe(devices[3].description, "Network: ", "Onboard LAN Boot Agent");
  return devices;
}

void PlaceDescriptions() {
  EFI_PHYSICAL_ADDRESS address = kRealModeLimit;
  if (EFI_ERROR(platform::BootServices().AllocatePages(AllocateMaxAddress, EfiBootServicesData, 1,
                                                       &address)))
    return;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the page was allocated at that address
  gDescriptions = reinterpret_cast<char*>(static_cast<uintptr_t>(address));
  std::memset(gDescriptions, 0, kEntries * kDescriptionBytes);
}

void BuildTable() {
  const std::array<Device, kEntries> devices = Devices();
  PlaceDescriptions();
  uint8_t driveNumber = kFirstHardDiskNumber;
  gCount = 0;
  for (const Device& device : devices) {
    BBS_TABLE& entry = gTable[gCount];
    entry = {};
    entry.BootPriority = BBS_UNPRIORITIZED_ENTRY;
    entry.Bus = device.bus;
    entry.Device = device.device;
    entry.Function = device.function;
    entry.Class = device.classCode;
    entry.SubClass = device.subClass;
    entry.DeviceType = device.type;
    if (device.type == kBbsHardDisk || device.type == kBbsUsb)
      entry.AssignedDriveNumber = driveNumber++;
    const auto handle = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(device.handle));
    entry.IBV1 = static_cast<uint32_t>(handle);
    entry.IBV2 = static_cast<uint32_t>(handle >> 32);
    if (gDescriptions != nullptr) {
      char* text = gDescriptions + gCount * kDescriptionBytes;
      std::memcpy(text, device.description, kDescriptionBytes);
      const auto linear = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
      entry.DescStringSegment = static_cast<uint16_t>(linear >> 4);
      entry.DescStringOffset = static_cast<uint16_t>(linear & 0xF);
    }
    ++gCount;
  }
}

const char* DescriptionOf(const BBS_TABLE& entry) {
  if (entry.DescStringSegment == 0 && entry.DescStringOffset == 0) return "";
  const uintptr_t linear = uintptr_t{entry.DescStringSegment} * 16 + entry.DescStringOffset;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the table keeps real-mode addresses
  return reinterpret_cast<const char*>(linear);
}

EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, uint16_t* hddCount, void** hddInfo,
                             uint16_t* bbsCount, uint8_t** bbsTable) {
  if (hddCount == nullptr || hddInfo == nullptr || bbsCount == nullptr || bbsTable == nullptr)
    return EFI_INVALID_PARAMETER;
  *hddCount = 0;
  *hddInfo = nullptr;
  *bbsCount = static_cast<uint16_t>(gCount);
  *bbsTable = reinterpret_cast<uint8_t*>(gTable.data());
  return EFI_SUCCESS;
}

// The device a compatibility module would start: of the path's device type, the one with the
// lowest priority number.
EFI_STATUS EFIAPI LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, EFI_DEVICE_PATH_PROTOCOL* bbsPath, uint32_t,
                             void*) {
  constexpr size_t kBbsNodeBytes = 8;
  if (bbsPath == nullptr || DevicePathNodeLength(*bbsPath) < kBbsNodeBytes)
    return EFI_INVALID_PARAMETER;
  uint16_t type = 0;
  std::memcpy(&type, reinterpret_cast<const uint8_t*>(bbsPath) + 4, sizeof type);
  const BBS_TABLE* chosen = nullptr;
  for (size_t i = 0; i < gCount; ++i) {
    const BBS_TABLE& entry = gTable[i];
    if (entry.DeviceType != type || entry.BootPriority >= BBS_DO_NOT_BOOT_FROM) continue;
    if (chosen == nullptr || entry.BootPriority < chosen->BootPriority) chosen = &entry;
  }
  if (chosen == nullptr) {
    platform::TraceHex("board: legacy boot, no device of type ", type);
    return EFI_NOT_FOUND;
  }
  platform::Trace("board: legacy boot of ");
  platform::Trace(DescriptionOf(*chosen));
  platform::TraceHex(", priority ", chosen->BootPriority);
  platform::Trace("board: legacy boot refused, no compatibility module\n");
  return EFI_UNSUPPORTED;
}

EFI_LEGACY_BIOS_PROTOCOL gBios = {nullptr,    nullptr, nullptr,   nullptr,
                                  LegacyBoot, nullptr, GetBbsInfo};

}  // namespace

EFI_STATUS InstallLegacyBios() {
  BuildTable();
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(&handle, &EFI_LEGACY_BIOS_PROTOCOL_GUID,
                                                           EFI_NATIVE_INTERFACE, &gBios);
}

std::span<const BBS_TABLE> BbsEntries() { return {gTable.data(), gCount}; }

}  // namespace board
