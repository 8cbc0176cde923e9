#include "engine/boot/BootOptions.h"

#include "engine/boot/LegacyDevices.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/boot/BootNowEntries.h"
#include "engine/boot/DeviceSizeText.h"
#include "engine/boot/LegacyDevices.h"
#include "engine/boot/LoadOption.h"
#include "engine/boot/OptionOrder.h"
#include "engine/boot/UnicodeCollation.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/post/HotKeyList.h"
#include "engine/support/ConfigHex.h"
#include "engine/support/FormatText.h"
#include "engine/support/Variables.h"
#include "forms/cache/VariableCache.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

std::vector<BOOT_OPTION> gBootOptions;
std::vector<BOOT_OPTION> gDriverOptions;
uint16_t gBootOrderDisabledMarker = 0xFFFF;
uint16_t gDriverOrderDisabledMarker = 0xFFFF;

namespace {

constexpr size_t kListGrowth = 10;
constexpr uint32_t kBootOrderVariableIndex = 7;
constexpr uint32_t kLegacyDevOrderVariableIndex = 8;
constexpr uint32_t kDriverOrderVariableIndex = 23;
constexpr size_t kBootNameBytes = sizeof(u"BOOTXXXX");
constexpr size_t kDriverNameBytes = sizeof(u"DRIVERXXXX");
constexpr size_t kBootPrefixLength = 4;
constexpr size_t kDriverPrefixLength = 6;

bool OptionIsBbs(const std::vector<uint8_t>& path) {
  return PathStartsWith(path, BBS_DEVICE_PATH, BBS_BBS_DP);
}

// Reads one option by name under the UEFI global GUID; nothing when it is absent or malformed.
std::optional<BOOT_OPTION> ReadOption(const char16_t* name, size_t prefixLength) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> data(
      static_cast<uint8_t*>(ReadVariableAlloc(name, &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
  if (!data) return std::nullopt;
  auto view = ParseLoadOption({data.get(), size});
  if (!view) return std::nullopt;
  BOOT_OPTION option;
  uint8_t numberBytes[2] = {};
  UINTN numberSize = sizeof(numberBytes);
  UINTN digits = 0;
  ParseHexNumberBytes(numberBytes, &numberSize, name + prefixLength, &digits);
  option.number = static_cast<uint16_t>(numberBytes[0] | (numberBytes[1] << 8));
  option.attributes = view->attributes;
  option.description.resize(view->description.size() / sizeof(char16_t));
  std::memcpy(option.description.data(), view->description.data(), view->description.size());
  option.devicePath.assign(view->filePathList.begin(), view->filePathList.end());
  option.optionalData.assign(view->optionalData.begin(), view->optionalData.end());
  return option;
}

void AppendSizeText(BOOT_OPTION& option) {
  auto text = FindDeviceSizeText(option.devicePath);
  if (!text) return;
  while (!option.description.empty() && option.description.back() == u' ')
    option.description.pop_back();
  option.description += text.get();
}

void AppendOption(std::vector<BOOT_OPTION>& list, BOOT_OPTION option) {
  if (list.size() == list.capacity()) list.reserve(list.capacity() + kListGrowth);
  list.push_back(std::move(option));
}

// Boot or driver option, or a Key#### hot key, by the name's size and pattern.
void ClassifyName(EFI_UNICODE_COLLATION_PROTOCOL* collation, char16_t* name, UINTN nameBytes) {
  if (nameBytes == kBootNameBytes || nameBytes == kDriverNameBytes) {
    if (MatchesPattern(collation, name, u"boot[0-9a-f][0-9a-f][0-9a-f][0-9a-f]")) {
      if (auto option = ReadOption(name, kBootPrefixLength)) {
        AppendSizeText(*option);
        AppendOption(gBootOptions, std::move(*option));
      }
    } else if (MatchesPattern(collation, name, u"Driver[0-9a-f][0-9a-f][0-9a-f][0-9a-f]")) {
      if (auto option = ReadOption(name, kDriverPrefixLength))
        AppendOption(gDriverOptions, std::move(*option));
    }
  } else if (IsKeyOptionName(collation, name, nameBytes)) {
    AddKeyOptionHotKey(name);
  }
}

// Walks every variable name. Only names of the UEFI global GUID are options, so a name that
// also exists under another vendor is listed once.
void WalkVariables(EFI_UNICODE_COLLATION_PROTOCOL* collation) {
  ForEachVariableName([collation](char16_t* name, UINTN nameBytes, const EFI_GUID& vendor) {
    if (std::memcmp(&vendor, &EFI_GLOBAL_VARIABLE_GUID, sizeof(vendor)) == 0)
      ClassifyName(collation, name, nameBytes);
  });
}

// The single option of a boot-once power-on: the first stored BootOrder entry.
void ReadBootOnceOption(EFI_UNICODE_COLLATION_PROTOCOL* collation) {
  auto order = ReadOptionOrder(u"BootOrder");
  if (order.empty()) return;
  char16_t name[16];
  FormatText(name, u"Boot%04X", static_cast<int32_t>(order.front()));
  ClassifyName(collation, name, kBootNameBytes);
}

uint16_t DisabledMarker(const std::vector<BOOT_OPTION>& list) {
  uint16_t marker = 0xFFFF;
  auto taken = [&](uint16_t number) {
    return std::any_of(list.begin(), list.end(),
                       [&](const BOOT_OPTION& option) { return option.number == number; });
  };
  while (marker != 0 && taken(marker)) --marker;
  return marker;
}

void WriteCounter(const char16_t* name, const EFI_GUID& vendor, uint16_t value) {
  platform::RuntimeServices().SetVariable(name, &vendor, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                          sizeof(value), &value);
}

constexpr EFI_GUID kBootManagerGuid = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
constexpr EFI_GUID kDriverManagerGuid = {
    0xC0B4FB05, 0x15E5, 0x4588, {0x9F, 0xE9, 0xB3, 0xD3, 0x9C, 0x06, 0x77, 0x15}};
constexpr EFI_GUID kBootNowCountGuid = {
    0x052E6EB0, 0xF240, 0x42C5, {0x83, 0x09, 0x45, 0x87, 0x45, 0x45, 0xC6, 0xB4}};

}  // namespace

bool BOOT_OPTION::active() const { return (attributes & LOAD_OPTION_ACTIVE) != 0; }
bool BOOT_OPTION::hidden() const { return (attributes & LOAD_OPTION_HIDDEN) != 0; }
bool BOOT_OPTION::isBbs() const { return OptionIsBbs(devicePath); }

BOOT_OPTION* FindBootOption(uint16_t number) {
  for (auto& option : gBootOptions)
    if (option.number == number) return &option;
  return nullptr;
}

BOOT_OPTION* FindDriverOption(uint16_t number) {
  for (auto& option : gDriverOptions)
    if (option.number == number) return &option;
  return nullptr;
}

void MoveHiddenOptionsBack(LOAD_OPTION_KIND kind, uint16_t* order, size_t count) {
  auto isHidden = [kind](uint16_t number) {
    const BOOT_OPTION* option =
        kind == LOAD_OPTION_KIND_BOOT ? FindBootOption(number) : FindDriverOption(number);
    return option != nullptr && option->hidden();
  };
  for (size_t i = 0; i + 1 < count; ++i) {
    if (!isHidden(order[i])) continue;
    for (size_t j = i + 1; j < count; ++j) {
      if (isHidden(order[j])) continue;
      std::swap(order[i], order[j]);
      break;
    }
  }
}

void NormalizeBootOrder() {
  auto order = BuildNormalOrder(gBootOptions, ReadOptionOrder(u"BootOrder"));
  MoveHiddenOptionsBack(LOAD_OPTION_KIND_BOOT, order.data(), order.size());
  WriteOptionOrder(u"BootOrder", order);
  // BBS options follow their device groups (a platform without a legacy BIOS has none).
  RebuildLegacyDevOrder();
  // The setup variables keep their own copies of the orders.
  forms::RefreshVariableCacheEntry(kBootOrderVariableIndex);
  forms::RefreshVariableCacheEntry(kLegacyDevOrderVariableIndex);
  WriteCounter(u"BootManager", kBootManagerGuid, static_cast<uint16_t>(gBootOptions.size()));
  WriteCounter(u"BootNowCount", kBootNowCountGuid, CountBootNowEntries());
}

void NormalizeDriverOrder() {
  auto order = BuildNormalOrder(gDriverOptions, ReadOptionOrder(u"DriverOrder"));
  MoveHiddenOptionsBack(LOAD_OPTION_KIND_DRIVER, order.data(), order.size());
  WriteOptionOrder(u"DriverOrder", order);
  forms::RefreshVariableCacheEntry(kDriverOrderVariableIndex);
  WriteCounter(u"DriverManager", kDriverManagerGuid, static_cast<uint16_t>(gDriverOptions.size()));
}

EFI_STATUS EnumerateLoadOptions() {
  gBootOrderDisabledMarker = 0xFFFF;
  gDriverOrderDisabledMarker = 0xFFFF;
  gBootOptions.clear();
  gDriverOptions.clear();
  gHotKeyList.clear();
  EFI_UNICODE_COLLATION_PROTOCOL* collation = nullptr;
  if (EFI_STATUS status = LocateUnicodeCollation(&collation); EFI_ERROR(status)) return status;

  bool bootOnce = ReadBootFlowVariable() == BOOT_FLOW_BOOT_ONCE;
  if (bootOnce)
    ReadBootOnceOption(collation);
  else
    WalkVariables(collation);

  gBootOrderDisabledMarker = DisabledMarker(gBootOptions);
  gDriverOrderDisabledMarker = DisabledMarker(gDriverOptions);
  gBootOptions.shrink_to_fit();
  gDriverOptions.shrink_to_fit();
  gHotKeyList.shrink_to_fit();
  if (!bootOnce) {
    NormalizeBootOrder();
    NormalizeDriverOrder();
  }
  return EFI_SUCCESS;
}

const char16_t* GetLegacyGroupName(const BOOT_OPTION& option) {
  std::vector<uint16_t> indexes;
  if (!ReadCachedLegacyGroup(option, &indexes)) return nullptr;
  if (indexes.empty()) return option.description.c_str();
  if (indexes.front() == gBootOrderDisabledMarker) return u"Disabled in BBS Order";
  for (const BBS_DEVICE_ENTRY& device : option.legacyDevices)
    if (device.bbsIndex == indexes.front()) return device.name;
  return option.description.c_str();
}

const char16_t* GetBootOptionName(const BOOT_OPTION& option) {
  const char16_t* name = option.isBbs() ? GetLegacyGroupName(option) : nullptr;
  return name != nullptr ? name : option.description.c_str();
}
