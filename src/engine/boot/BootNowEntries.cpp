#include "engine/boot/BootNowEntries.h"

#include <algorithm>
#include <span>

#include "engine/boot/BootOptions.h"
#include "engine/boot/SetupEntered.h"
#include "engine/post/TextScreenInfo.h"
#include "forms/cache/VariableCache.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

std::vector<BOOT_NOW_ENTRY> gBootNowList;
uint16_t gBootNowSelection = 0;

namespace {

using forms::GetVariableData;
using forms::kBootOrderVariable;
using forms::kLegacyDevOrderVariable;

constexpr EFI_GUID kBootNowCountGuid = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};
constexpr uint32_t kBootServiceAccess = EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr uint64_t kMenuRows = 31;
constexpr uint64_t kMenuColumns = 100;
// A legacy group in LegacyDevOrder: u32 device type, u16 length (counting itself and the
// indexes), then u16 BBS indexes.
constexpr size_t kGroupTypeBytes = 4;

// A copy of the cached variable (the cache hands out a pool copy of its own).
std::vector<uint8_t> CachedVariable(uint32_t index) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> data(GetVariableData(index, &size));
  if (!data) return {};
  return std::vector<uint8_t>(data.get(), data.get() + size);
}

std::vector<uint16_t> ReadU16s(std::span<const uint8_t> bytes) {
  std::vector<uint16_t> values(bytes.size() / 2);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return values;
}

// The options in the walk's order: list order, or the cached BootOrder with the disabled tail
// replaced by the options it leaves out, in list order.
std::vector<const BOOT_OPTION*> WalkOrder(uint8_t orderMode, bool* readable) {
  std::vector<const BOOT_OPTION*> walk;
  *readable = true;
  if (orderMode == BOOT_NOW_LIST_ORDER) {
    for (const BOOT_OPTION& option : gBootOptions) walk.push_back(&option);
    return walk;
  }
  const std::vector<uint8_t> cached = CachedVariable(kBootOrderVariable);
  if (cached.empty()) {
    *readable = false;
    return walk;
  }
  std::vector<uint16_t> order = ReadU16s(cached);
  order.resize(std::min(order.size(), gBootOptions.size()));
  auto marker = std::find(order.begin(), order.end(), gBootOrderDisabledMarker);
  if (marker != order.end()) {
    std::vector<uint16_t> enabled(order.begin(), marker);
    order = enabled;
    for (const BOOT_OPTION& option : gBootOptions)
      if (std::find(enabled.begin(), enabled.end(), option.number) == enabled.end())
        order.push_back(option.number);
  }
  for (uint16_t number : order) {
    const BOOT_OPTION* option = FindBootOption(number);
    if (option == nullptr) break;
    walk.push_back(option);
  }
  return walk;
}

// The option that covers entry n and n's position inside it.
const BOOT_OPTION* Cover(const std::vector<const BOOT_OPTION*>& walk, uint16_t n,
                         uint16_t* position) {
  uint32_t first = 0;
  for (const BOOT_OPTION* option : walk) {
    const uint32_t covers = option->isBbs() ? option->legacyDeviceCount() : 1;
    if (n < first + covers) {
      *position = static_cast<uint16_t>(n - first);
      return option;
    }
    first += covers;
  }
  return nullptr;
}

}  // namespace

bool ReadCachedLegacyGroup(const BOOT_OPTION& option, std::vector<uint16_t>* indexes) {
  const std::vector<uint8_t> order = CachedVariable(kLegacyDevOrderVariable);
  const uint64_t at = option.legacyGroupOffset + kGroupTypeBytes;
  if (order.empty() || at + 2 > order.size()) return false;
  const uint16_t length = static_cast<uint16_t>(order[at] | order[at + 1] << 8);
  if (length < 2 || length >= order.size() || at + length > order.size()) return false;
  *indexes = ReadU16s(std::span<const uint8_t>(order).subspan(at + 2, length - 2u));
  return true;
}

uint16_t CountBootNowEntries() {
  uint16_t count = 0;
  for (const auto& option : gBootOptions)
    count = static_cast<uint16_t>(count + (option.isBbs() ? option.legacyDeviceCount() : 1));
  return count;
}

const char16_t* GetBootNowEntryName(uint16_t n, uint64_t, uint8_t orderMode) {
  bool readable = true;
  const std::vector<const BOOT_OPTION*> walk = WalkOrder(orderMode, &readable);
  uint16_t position = 0;
  const BOOT_OPTION* option = Cover(walk, n, &position);
  if (option == nullptr || option->hidden()) return nullptr;
  if (option->isBbs()) return option->legacyDevices[position].name;
  return option->description.c_str();
}

bool IsBootOptionDisabled(const BOOT_OPTION& option, uint8_t checkOrder) {
  if (checkOrder == 0) return !option.active();
  std::vector<uint16_t> order = ReadU16s(CachedVariable(kBootOrderVariable));
  order.resize(std::min(order.size(), gBootOptions.size()));
  return std::find(order.begin(), order.end(), option.number) == order.end();
}

bool IsBbsDeviceDisabled(const BOOT_OPTION& option, uint16_t position, uint8_t checkOrder) {
  if (checkOrder == 0 ? !option.active() : IsBootOptionDisabled(option, checkOrder)) return true;
  std::vector<uint16_t> group;
  if (!ReadCachedLegacyGroup(option, &group)) return true;
  if (checkOrder == 0)
    return position >= group.size() || group[position] == gBootOrderDisabledMarker;
  if (position >= option.legacyDevices.size()) return true;
  group.resize(std::min<size_t>(group.size(), option.legacyDeviceCount()));
  return std::find(group.begin(), group.end(), option.legacyDevices[position].bbsIndex) ==
         group.end();
}

bool IsBootNowEntryDisabled(uint16_t n, uint64_t, uint8_t orderMode, uint8_t checkOrder) {
  bool readable = true;
  const std::vector<const BOOT_OPTION*> walk = WalkOrder(orderMode, &readable);
  if (!readable) return true;
  uint16_t position = 0;
  const BOOT_OPTION* option = Cover(walk, n, &position);
  if (option == nullptr) return false;
  return option->isBbs() ? IsBbsDeviceDisabled(*option, position, checkOrder)
                         : IsBootOptionDisabled(*option, checkOrder);
}

EFI_STATUS BuildBootNowList() {
  SignalSetupEntered();
  const uint16_t count = CountBootNowEntries();
  uint16_t stored = count;
  platform::RuntimeServices().SetVariable(u"BootNowCount", &kBootNowCountGuid, kBootServiceAccess,
                                          sizeof(stored), &stored);
  EFI_STATUS status = forms::LoadVariableCache(&forms::gStdDefaultsCache.Get());
  if (EFI_ERROR(status)) return status;
  TextRows() = kMenuRows;
  TextColumns() = kMenuColumns;
  // The count just computed: reading it back could only lose it.
  gBootNowList.clear();
  for (uint16_t i = 0; i < count; ++i)
    gBootNowList.push_back({GetBootNowEntryName(i, 0, BOOT_NOW_LIST_ORDER), i});
  return EFI_SUCCESS;
}
