// Legacy device groups and BBS priorities.
#include "engine/boot/LegacyDevices.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "LumoStrings.h"
#include "engine/boot/DeviceSizeText.h"
#include "engine/support/HiiString.h"
#include "engine/support/ProtocolEvent.h"
#include "engine/support/Variables.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/Guids.h"

char16_t* (*gLegacyMessagingText)(EFI_HANDLE device, uint16_t bbsIndex,
                                  std::span<const uint8_t> hddInfo) = nullptr;

namespace {

platform::PerBinding<EFI_LEGACY_BIOS_PROTOCOL*> gLegacyBios;

constexpr size_t kGroupHeader = 6;  // u32 type, u16 length
constexpr size_t kNameCharacters = 50;

// The type texts of the program's package.
constexpr uint16_t kTypeStrings[][2] = {
    {BBS_TYPE_FLOPPY, strings::STR_LEGACY_TYPE_FDD},
    {BBS_TYPE_HARDDISK, strings::STR_LEGACY_TYPE_HDD},
    {BBS_TYPE_CDROM, strings::STR_LEGACY_TYPE_CDROM},
    {BBS_TYPE_USB, strings::STR_LEGACY_TYPE_USB},
    {BBS_TYPE_EMBEDDED_NETWORK, strings::STR_LEGACY_TYPE_NETWORK},
    {BBS_TYPE_BEV, strings::STR_LEGACY_TYPE_BEV},
};

struct Group {
  size_t offset;
  uint32_t type;
  uint16_t length;
  size_t count;  // indexes
};

uint16_t U16At(const uint8_t* data, size_t offset) {
  uint16_t value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}
uint32_t U32At(const uint8_t* data, size_t offset) {
  uint32_t value;
  std::memcpy(&value, data + offset, sizeof value);
  return value;
}

// The group at `offset`; false when it is not well formed: a length of 0, not below the
// variable's size, or a group that does not end inside the variable.
bool GroupAt(const uint8_t* data, size_t size, size_t offset, Group* group) {
  if (offset > size || size - offset < kGroupHeader) return false;
  group->offset = offset;
  group->type = U32At(data, offset);
  group->length = U16At(data, offset + 4);
  group->count = group->length >= 2 ? (group->length - 2) / 2 : 0;
  return group->length != 0 && group->length < size && group->length <= size - offset - 4;
}
size_t NextGroup(const Group& group) { return group.offset + 4 + group.length; }
uint16_t IndexAt(const uint8_t* data, const Group& group, size_t i) {
  return U16At(data, group.offset + kGroupHeader + 2 * i);
}

struct BbsTable {
  EFI_LEGACY_BIOS_PROTOCOL* bios = nullptr;
  std::span<BBS_TABLE> entries;
  std::span<const uint8_t> hddInfo;  // whole HDD information entries
};

EFI_STATUS GetBbsTable(BbsTable* table) {
  EFI_STATUS status = LocateLegacyBios();
  if (EFI_ERROR(status)) return status;
  EFI_LEGACY_BIOS_PROTOCOL* bios = gLegacyBios.Get();
  if (bios->GetBbsInfo == nullptr) return EFI_UNSUPPORTED;
  uint16_t hddCount = 0;
  void* hddInfo = nullptr;
  uint16_t count = 0;
  uint8_t* entries = nullptr;
  status = bios->GetBbsInfo(bios, &hddCount, &hddInfo, &count, &entries);
  if (EFI_ERROR(status)) return status;
  if (entries == nullptr) count = 0;
  table->bios = bios;
  table->entries = {reinterpret_cast<BBS_TABLE*>(entries), count};
  if (hddInfo != nullptr)
    table->hddInfo = {static_cast<const uint8_t*>(hddInfo), size_t{hddCount} * HDD_INFO_ENTRY_SIZE};
  return EFI_SUCCESS;
}

EFI_HANDLE EntryHandle(const BBS_TABLE& entry) {
  const uint64_t value = uint64_t{entry.IBV2} << 32 | entry.IBV1;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the table keeps the handle as a number
  return reinterpret_cast<EFI_HANDLE>(static_cast<uintptr_t>(value));
}

// The bytes of one whole device path starting at `path`, its end node included; 0 when it has
// no end inside `size`.
size_t WholePathSize(const uint8_t* path, size_t size) {
  for (size_t at = 0; size - at >= sizeof(EFI_DEVICE_PATH_PROTOCOL);) {
    const auto* node = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path + at);
    const uint16_t length = DevicePathNodeLength(*node);
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL) || length > size - at) return 0;
    at += length;
    if (node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE)
      return at;
  }
  return 0;
}

std::span<const uint8_t> HandlePath(EFI_HANDLE handle) {
  if (handle == nullptr) return {};
  auto* path = platform::HandleProtocol<uint8_t>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return {};
  // A device path ends with its end node; 64 KiB bounds a broken one.
  return {path, WholePathSize(path, 0x10000)};
}

uint16_t OptionBbsType(const BOOT_OPTION& option) {
  // The BBS node: type, subtype, length, then the u16 device type.
  return option.devicePath.size() >= 6 ? U16At(option.devicePath.data(), 4) : 0;
}

void CopyText(char16_t* name, size_t capacity, const char16_t* text) {
  size_t i = 0;
  for (; text != nullptr && text[i] != u'\0' && i + 1 < capacity; ++i) name[i] = text[i];
  name[i] = u'\0';
}

void AppendText(char16_t* name, size_t limit, const char16_t* text) {
  size_t length = 0;
  while (name[length] != u'\0') ++length;
  for (size_t i = 0; text[i] != u'\0' && length < limit; ++i) name[length++] = text[i];
  name[length] = u'\0';
}

// The device path of a legacy disk that has none itself: the Block I/O handle whose location
// node names the entry's bus, device, function and drive.
std::span<const uint8_t> LocatedDiskPath(const BBS_TABLE& entry) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(ByProtocol, &EFI_BLOCK_IO_PROTOCOL_GUID,
                                                            nullptr, &count, &handles)))
    return {};
  platform::PoolPtr<EFI_HANDLE> owner(handles);
  for (UINTN h = 0; h < count; ++h) {
    std::span<const uint8_t> path = HandlePath(handles[h]);
    for (size_t at = 0; path.size() - at >= sizeof(EFI_DEVICE_PATH_PROTOCOL);) {
      const auto* node = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data() + at);
      const uint16_t length = DevicePathNodeLength(*node);
      if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL) || node->Type == END_DEVICE_PATH_TYPE) break;
      if (node->Type == BBS_DEVICE_PATH && node->SubType == LEGACY_DEVICE_LOCATION_SUBTYPE &&
          length >= 15) {
        const uint8_t* bytes = path.data() + at;
        uint64_t drive = 0;
        std::memcpy(&drive, bytes + 7, sizeof drive);
        if (bytes[4] == entry.Bus && bytes[5] == entry.Device && bytes[6] == entry.Function &&
            drive == entry.AssignedDriveNumber)
          return path;
      }
      at += length;
    }
  }
  return {};
}

void DeviceName(const BbsTable& table, uint16_t bbsIndex,
                char16_t (&name)[BBS_DEVICE_NAME_LENGTH]) {
  const BBS_TABLE& entry = table.entries[bbsIndex];
  name[0] = u'\0';
  if (entry.DescStringOffset != 0 || entry.DescStringSegment != 0) {
    const uintptr_t address = uintptr_t{entry.DescStringSegment} * 16 + entry.DescStringOffset;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the description lives in the legacy region
    const auto* text = reinterpret_cast<const char*>(address);
    size_t i = 0;
    for (; i < kNameCharacters && text[i] != '\0'; ++i)
      name[i] = static_cast<char16_t>(static_cast<uint8_t>(text[i]));
    name[i] = u'\0';
  } else {
    platform::PoolPtr<char16_t> messaging(
        gLegacyMessagingText != nullptr
            ? gLegacyMessagingText(EntryHandle(entry), bbsIndex, table.hddInfo)
            : nullptr);
    platform::PoolPtr<char16_t> type;
    for (const auto& [deviceType, id] : kTypeStrings)
      if (deviceType == entry.DeviceType) type.reset(HiiGetString(OwnHiiHandle(), id, nullptr));
    platform::PoolPtr<char16_t> unknownText(
        HiiGetString(OwnHiiHandle(), strings::STR_LEGACY_DEVICE_UNKNOWN, nullptr));
    const char16_t* unknown = unknownText ? unknownText.get() : u"Unknown";
    CopyText(name, kNameCharacters + 1, messaging ? messaging.get() : unknown);
    AppendText(name, kNameCharacters, u" ");
    AppendText(name, kNameCharacters, type ? type.get() : unknown);
  }
  std::span<const uint8_t> path = HandlePath(EntryHandle(entry));
  if (path.empty() && entry.DeviceType != BBS_TYPE_CDROM) path = LocatedDiskPath(entry);
  if (path.empty()) return;
  platform::PoolPtr<char16_t> size = FindDeviceSizeText(path);
  if (!size) return;
  size_t length = 0;
  while (name[length] != u'\0') ++length;
  while (length > 0 && name[length - 1] == u' ') name[--length] = u'\0';
  // The size text brings its own blanks around it: "SATA Disk (1024MB) ".
  constexpr size_t kWithSize = kNameCharacters - 1;
  AppendText(name, kWithSize, size.get());
}

std::vector<uint8_t> ReadBytes(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes,
                               bool* found) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> data(
      static_cast<uint8_t*>(ReadVariableAlloc(name, &vendor, attributes, &size)));
  *found = data != nullptr;
  return data ? std::vector<uint8_t>(data.get(), data.get() + size) : std::vector<uint8_t>{};
}

void WriteU16(const char16_t* name, uint16_t value) {
  platform::RuntimeServices().SetVariable(name, &LEGACY_DEV_ORDER_GUID,
                                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof value, &value);
}

std::vector<uint16_t> Order(const std::vector<uint8_t>& bytes) {
  std::vector<uint16_t> order(bytes.size() / 2);
  if (!order.empty()) std::memcpy(order.data(), bytes.data(), order.size() * 2);
  return order;
}

void ResetPriorities(std::span<BBS_TABLE> table) {
  for (BBS_TABLE& entry : table) {
    const uint16_t p = entry.BootPriority;
    if (p != BBS_DO_NOT_BOOT_FROM && p != BBS_LOWEST_PRIORITY && p != BBS_IGNORE_ENTRY)
      entry.BootPriority = BBS_UNPRIORITIZED_ENTRY;
  }
}

// The option's devices that the stored group lists nowhere among its first
// legacyDeviceCount indexes (disabled ones included) must not boot.
void ExcludeUnlisted(std::span<BBS_TABLE> table, const BOOT_OPTION& option, const uint8_t* data,
                     const Group& group, size_t listed) {
  for (const BBS_DEVICE_ENTRY& device : option.legacyDevices) {
    bool found = false;
    for (size_t i = 0; i < listed && !found; ++i)
      found = IndexAt(data, group, i) == device.bbsIndex;
    if (!found && device.bbsIndex < table.size())
      table[device.bbsIndex].BootPriority = BBS_DO_NOT_BOOT_FROM;
  }
}

// The option's group in the stored LegacyDevOrder at its recorded offset.
bool StoredGroup(const std::vector<uint8_t>& order, const BOOT_OPTION& option, Group* group) {
  return GroupAt(order.data(), order.size(), static_cast<size_t>(option.legacyGroupOffset), group);
}

}  // namespace

EFI_STATUS LocateLegacyBios() {
  if (gLegacyBios.Get() != nullptr) return EFI_SUCCESS;
  void* interface = nullptr;
  EFI_STATUS status =
      platform::BootServices().LocateProtocol(&EFI_LEGACY_BIOS_PROTOCOL_GUID, nullptr, &interface);
  if (EFI_ERROR(status)) return status;
  if (interface == nullptr) return EFI_NOT_FOUND;
  gLegacyBios.Get() = static_cast<EFI_LEGACY_BIOS_PROTOCOL*>(interface);
  return EFI_SUCCESS;
}

void ResetLegacyBios() { gLegacyBios.Get() = nullptr; }

bool MatchBbsOptionToGroup(const BOOT_OPTION& option, uint32_t groupType, EFI_HANDLE device) {
  const std::vector<uint8_t>& list = option.devicePath;
  const size_t first = WholePathSize(list.data(), list.size());
  if (first == list.size()) return true;
  std::span<const uint8_t> handlePath = HandlePath(device);
  if (handlePath.empty()) return true;
  const size_t second = first == 0 ? 0 : WholePathSize(list.data() + first, list.size() - first);
  if (second != 0 && second == handlePath.size() &&
      std::memcmp(list.data() + first, handlePath.data(), second) == 0)
    return true;
  return handlePath[0] == groupType;
}

bool IsDeviceInDisabledDevs(const BBS_TABLE& entry) {
  std::span<const uint8_t> path = HandlePath(EntryHandle(entry));
  if (path.empty()) return true;
  bool found = false;
  const std::vector<uint8_t> disabled =
      ReadBytes(u"DisabledDevs", DISABLED_DEVS_GUID, nullptr, &found);
  if (!found) return false;
  for (size_t at = 0; at < disabled.size();) {
    const size_t size = WholePathSize(disabled.data() + at, disabled.size() - at);
    if (size == 0) break;
    if (size == path.size() && std::memcmp(disabled.data() + at, path.data(), size) == 0)
      return true;
    at += size;
  }
  return false;
}

void RebuildLegacyDevOrder() {
  BbsTable table;
  if (EFI_ERROR(GetBbsTable(&table))) return;
  uint32_t attributes = 0;
  bool haveOrder = false;
  bool haveBoot = false;
  std::vector<uint8_t> old =
      ReadBytes(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID, &attributes, &haveOrder);
  const std::vector<uint16_t> stored =
      Order(ReadBytes(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, nullptr, &haveBoot));
  if (!haveOrder || !haveBoot) {
    WriteU16(u"LegacyDev", 0);
    WriteU16(u"LegacyGroup", 0);
    return;
  }

  struct Taken {
    BOOT_OPTION* option;
    size_t offset;
    std::vector<BBS_DEVICE_ENTRY> devices;
  };
  std::vector<Taken> taken;
  std::vector<uint8_t> rebuilt;
  rebuilt.reserve(old.size());
  std::vector<uint16_t> order;
  for (uint16_t number : stored) {
    BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr) continue;
    if (!option->isBbs()) {
      order.push_back(number);
      continue;
    }
    const uint16_t type = OptionBbsType(*option);
    Group group{};
    bool found = false;
    for (size_t at = 0; at < old.size(); at = NextGroup(group)) {
      if (!GroupAt(old.data(), old.size(), at, &group)) return;  // nothing is written
      if (group.type != type || group.count == 0) continue;
      const uint8_t firstIndex = static_cast<uint8_t>(IndexAt(old.data(), group, 0));
      const EFI_HANDLE device =
          firstIndex < table.entries.size() ? EntryHandle(table.entries[firstIndex]) : nullptr;
      if (MatchBbsOptionToGroup(*option, group.type, device)) {
        found = true;
        break;
      }
    }
    if (!found) continue;
    order.push_back(number);

    // The copy: enabled devices first, then the ones that stay disabled; indexes the table
    // does not have are left out.
    std::vector<uint16_t> enabled;
    std::vector<uint16_t> disabled;
    for (size_t i = 0; i < group.count; ++i) {
      uint16_t index = IndexAt(old.data(), group, i);
      const uint8_t bbs = static_cast<uint8_t>(index);
      if (bbs >= table.entries.size()) continue;
      if (index >= kDisabledDeviceMark) {
        if (group.type == BBS_TYPE_EMBEDDED_NETWORK || !IsDeviceInDisabledDevs(table.entries[bbs]))
          index = bbs;
      }
      (index >= kDisabledDeviceMark ? disabled : enabled).push_back(index);
    }
    enabled.insert(enabled.end(), disabled.begin(), disabled.end());
    Taken record{option, rebuilt.size(), {}};
    const uint16_t length = static_cast<uint16_t>(2 + 2 * enabled.size());
    rebuilt.resize(rebuilt.size() + kGroupHeader);
    std::memcpy(rebuilt.data() + record.offset, &group.type, 4);
    std::memcpy(rebuilt.data() + record.offset + 4, &length, 2);
    for (uint16_t index : enabled) {
      rebuilt.push_back(static_cast<uint8_t>(index));
      rebuilt.push_back(static_cast<uint8_t>(index >> 8));
      BBS_DEVICE_ENTRY device;
      device.bbsIndex = static_cast<uint8_t>(index);
      DeviceName(table, device.bbsIndex, device.name);
      record.devices.push_back(device);
    }
    taken.push_back(std::move(record));
    const uint32_t used = 0xFF;
    std::memcpy(old.data() + group.offset, &used, 4);
  }

  platform::RuntimeServices().SetVariable(u"LegacyDevOrder", &LEGACY_DEV_ORDER_GUID, attributes,
                                          rebuilt.size(), rebuilt.data());
  platform::RuntimeServices().SetVariable(
      u"BootOrder", &EFI_GLOBAL_VARIABLE_GUID,
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS,
      order.size() * sizeof(uint16_t), order.data());
  WriteU16(u"LegacyDev", static_cast<uint16_t>(taken.size()));
  WriteU16(u"LegacyGroup", 0);
  for (Taken& record : taken) {
    record.option->legacyGroupOffset = record.offset;
    record.option->legacyDevices = std::move(record.devices);
  }
}

EFI_STATUS SyncLegacyDevOrderToBootOrder(forms::VARIABLE_CACHE_ENTRY& current,
                                         const forms::VARIABLE_CACHE_ENTRY& defaults) {
  BbsTable table;
  EFI_STATUS status = GetBbsTable(&table);
  if (EFI_ERROR(status)) return status;
  if (defaults.data == nullptr) return EFI_NOT_FOUND;
  bool haveBoot = false;
  const std::vector<uint16_t> stored =
      Order(ReadBytes(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, nullptr, &haveBoot));
  const uint8_t* data = defaults.data;
  const size_t size = static_cast<size_t>(defaults.size);

  std::vector<uint8_t> rebuilt;
  std::vector<std::pair<BOOT_OPTION*, size_t>> offsets;
  bool complete = true;
  for (uint16_t number : stored) {
    BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr) {
      complete = false;
      break;
    }
    if (!option->isBbs()) continue;
    const uint16_t type = OptionBbsType(*option);
    const bool hasDevice = !option->legacyDevices.empty();
    const uint16_t wanted = hasDevice ? option->legacyDevices.front().bbsIndex : 0;
    Group group{};
    bool found = false;
    for (size_t at = 0; at < size; at = NextGroup(group)) {
      if (!GroupAt(data, size, at, &group)) return EFI_VOLUME_CORRUPTED;
      if (group.type != type || group.count == 0 || !hasDevice) continue;
      for (size_t i = 0; i < group.count && !found; ++i) found = IndexAt(data, group, i) == wanted;
      if (found) break;
    }
    const size_t groupBytes = 4 + size_t{group.length};
    if (!found || rebuilt.size() + groupBytes > size) {
      complete = false;  // a missing group, or one more than the default data holds
      break;
    }
    offsets.emplace_back(option, rebuilt.size());
    rebuilt.insert(rebuilt.end(), data + group.offset, data + group.offset + groupBytes);
  }
  rebuilt.resize(size, 0);

  if (complete) {
    forms::AssignCacheEntry(current, rebuilt.data(), rebuilt.size());
    for (auto& [option, offset] : offsets) option->legacyGroupOffset = offset;
  }
  bool haveStored = false;
  const std::vector<uint8_t> inStorage =
      ReadBytes(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID, nullptr, &haveStored);
  if (haveStored && inStorage != rebuilt) SignalProtocolEvent(LEGACY_DEV_ORDER_CHANGED_GUID);
  return complete ? EFI_SUCCESS : EFI_NOT_FOUND;
}

std::vector<uint8_t> BbsDevicePath(uint16_t bbsIndex) {
  BbsTable table;
  if (EFI_ERROR(GetBbsTable(&table)) || bbsIndex >= table.entries.size()) return {};
  const std::span<const uint8_t> path = HandlePath(EntryHandle(table.entries[bbsIndex]));
  return {path.begin(), path.end()};
}

bool IsUsbDeviceHandle(EFI_HANDLE handle) {
  // USB, USB class and USB WWID nodes.
  constexpr uint8_t kUsbSubtypes[] = {0x05, 0x0F, 0x10};
  const std::span<const uint8_t> path = HandlePath(handle);
  for (size_t at = 0; path.size() - at >= sizeof(EFI_DEVICE_PATH_PROTOCOL);) {
    const auto* node = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data() + at);
    if (node->Type == END_DEVICE_PATH_TYPE) return false;
    if (node->Type == MESSAGING_DEVICE_PATH &&
        std::find(std::begin(kUsbSubtypes), std::end(kUsbSubtypes), node->SubType) !=
            std::end(kUsbSubtypes))
      return true;
    at += DevicePathNodeLength(*node);
  }
  return false;
}

namespace {

// Whether the first device of a group sits on USB; a hard-disk group of the defaults stands
// only for a current group on the same kind of bus.
bool GroupOnUsb(const BbsTable& table, const uint8_t* data, const Group& group) {
  if (group.count == 0) return false;
  const uint8_t bbsIndex = static_cast<uint8_t>(IndexAt(data, group, 0));
  return bbsIndex < table.entries.size() && IsUsbDeviceHandle(EntryHandle(table.entries[bbsIndex]));
}

}  // namespace

std::vector<uint8_t> MatchDefaultLegacyDevOrder(std::span<const uint8_t> defaults) {
  BbsTable table;
  if (EFI_ERROR(GetBbsTable(&table))) return {};
  bool haveCurrent = false;
  std::vector<uint8_t> current =
      ReadBytes(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID, nullptr, &haveCurrent);
  const size_t size = defaults.size();
  if (!haveCurrent || size == 0 || current.size() != size) return {};

  std::vector<uint8_t> result;
  Group group{};
  for (size_t at = 0; at < size && GroupAt(current.data(), size, at, &group);
       at = NextGroup(group)) {
    const bool currentOnUsb =
        group.type == BBS_TYPE_HARDDISK && GroupOnUsb(table, current.data(), group);
    Group candidate{};
    for (size_t from = 0; from < size; from = NextGroup(candidate)) {
      // A default group that cannot be walked makes the whole default unusable.
      if (!GroupAt(defaults.data(), size, from, &candidate)) return {};
      if (candidate.type != group.type) continue;
      if (group.type == BBS_TYPE_HARDDISK &&
          GroupOnUsb(table, defaults.data(), candidate) != currentOnUsb)
        continue;
      const uint8_t* bytes = defaults.data() + candidate.offset;
      result.insert(result.end(), bytes, bytes + 4 + candidate.length);
      break;
    }
  }
  // Defaults that do not cover every device now present leave the groups as they are.
  if (result.size() != size) return current;
  return result;
}

void AssignGroupPriorities(std::span<BBS_TABLE> table, uint16_t* counter,
                           const BOOT_OPTION& option) {
  bool found = false;
  const std::vector<uint8_t> order =
      ReadBytes(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID, nullptr, &found);
  Group group{};
  if (!found || !StoredGroup(order, option, &group)) return;
  const size_t listed = std::min<size_t>(option.legacyDeviceCount(), group.count);
  ExcludeUnlisted(table, option, order.data(), group, listed);
  for (size_t i = 0; i < listed; ++i) {
    const uint16_t index = IndexAt(order.data(), group, i);
    if (index >= 256 || index >= table.size()) continue;
    const uint16_t p = table[index].BootPriority;
    if (p == 0 || p == BBS_DO_NOT_BOOT_FROM) continue;
    table[index].BootPriority = (*counter)++;
  }
}

EFI_STATUS AssignBootPriorities(const BOOT_OPTION& option, const uint16_t* rest, size_t count) {
  BbsTable table;
  EFI_STATUS status = GetBbsTable(&table);
  if (EFI_ERROR(status)) return status;
  ResetPriorities(table.entries);
  uint16_t counter = 0;
  if (rest == nullptr) {
    if (option.isBbs()) AssignGroupPriorities(table.entries, &counter, option);
    return EFI_SUCCESS;
  }
  for (size_t i = 0; i < count; ++i) {
    const BOOT_OPTION* listed = FindBootOption(rest[i]);
    if (listed != nullptr && listed->isBbs())
      AssignGroupPriorities(table.entries, &counter, *listed);
  }
  return EFI_SUCCESS;
}

void PrioritizeRemainingBbsDevices(std::span<BBS_TABLE> table, uint16_t start) {
  bool haveBoot = false;
  bool found = false;
  const std::vector<uint16_t> stored =
      Order(ReadBytes(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, nullptr, &haveBoot));
  const std::vector<uint8_t> order =
      ReadBytes(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID, nullptr, &found);
  if (!found) return;
  uint16_t next = start;
  for (uint16_t number : stored) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr || !option->isBbs()) continue;
    Group group{};
    if (!StoredGroup(order, *option, &group)) return;
    const size_t listed = std::min<size_t>(option->legacyDeviceCount(), group.count);
    ExcludeUnlisted(table, *option, order.data(), group, listed);
    for (size_t i = 0; i < listed; ++i) {
      const uint16_t index = IndexAt(order.data(), group, i);
      if (index >= 256 || index >= table.size()) continue;
      if (table[index].BootPriority == BBS_UNPRIORITIZED_ENTRY) table[index].BootPriority = next++;
    }
  }
}

EFI_STATUS SelectBbsDeviceForBoot(const BOOT_OPTION& option, uint16_t position) {
  BbsTable table;
  EFI_STATUS status = GetBbsTable(&table);
  if (EFI_ERROR(status)) return status;
  if (position >= option.legacyDevices.size() ||
      option.legacyDevices[position].bbsIndex >= table.entries.size())
    return EFI_INVALID_PARAMETER;
  ResetPriorities(table.entries);
  table.entries[option.legacyDevices[position].bbsIndex].BootPriority = 0;
  PrioritizeRemainingBbsDevices(table.entries, 1);
  return EFI_SUCCESS;
}
