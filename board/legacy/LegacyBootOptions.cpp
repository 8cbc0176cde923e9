#include "board/legacy/LegacyBootOptions.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/Guids.h"

namespace board {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kLegacyDevOrderGuid = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};
constexpr char16_t kLegacyDevOrder[] = u"LegacyDevOrder";
constexpr uint32_t kAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr uint32_t kLoadOptionActive = 1;
constexpr size_t kMaxOptions = 128;

struct TypeName {
  uint16_t type;
  std::u16string_view option;
  std::string_view node;
};
// The option's description and the BBS node's own text, per device type.
constexpr TypeName kTypeNames[] = {
    {1, u"Floppy Drive", "Floppy"}, {2, u"Hard Disk", "HDD"},   {3, u"CD/DVD Drive", "CDROM"},
    {5, u"USB Device", "USB"},      {6, u"Network", "Network"}, {0x80, u"Boot Entry Vector", "BEV"},
};

const TypeName* NameOf(uint16_t type) {
  for (const TypeName& name : kTypeNames)
    if (name.type == type) return &name;
  return nullptr;
}

void OptionName(uint16_t number, char16_t (&name)[9]) {
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::memcpy(name, u"Boot0000", sizeof name);
  for (int digit = 0; digit < 4; ++digit) name[7 - digit] = kHex[(number >> (4 * digit)) & 0xF];
}

Bytes ReadGlobal(const char16_t* name, const EFI_GUID& guid = EFI_GLOBAL_VARIABLE_GUID) {
  UINTN size = 0;
  auto& runtime = platform::RuntimeServices();
  if (runtime.GetVariable(name, &guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL) return {};
  Bytes data(size);
  if (EFI_ERROR(runtime.GetVariable(name, &guid, nullptr, &size, data.data()))) return {};
  data.resize(size);
  return data;
}

void Write(const char16_t* name, const Bytes& data,
           const EFI_GUID& guid = EFI_GLOBAL_VARIABLE_GUID) {
  platform::RuntimeServices().SetVariable(name, &guid, kAttributes, data.size(),
                                          data.empty() ? nullptr : data.data());
}

std::vector<uint16_t> ReadOrder() {
  const Bytes bytes = ReadGlobal(u"BootOrder");
  std::vector<uint16_t> order(bytes.size() / 2);
  std::memcpy(order.data(), bytes.data(), order.size() * 2);
  return order;
}

void WriteOrder(const std::vector<uint16_t>& order) {
  Bytes bytes(order.size() * 2);
  std::memcpy(bytes.data(), order.data(), bytes.size());
  Write(u"BootOrder", bytes);
}

// The BBS device type of an option whose first node is a BBS node; 0 for any other option.
uint16_t BbsTypeOf(const Bytes& option) {
  constexpr size_t kHeader = 6;  // attributes, path length
  if (option.size() < kHeader) return 0;
  const size_t pathLength = option[4] | option[5] << 8;
  size_t at = kHeader;
  while (at + 1 < option.size() && (option[at] != 0 || option[at + 1] != 0)) at += 2;
  at += 2;  // the description's terminator
  if (pathLength < 8 || at + pathLength > option.size()) return 0;
  if (option[at] != BBS_DEVICE_PATH || option[at + 1] != BBS_BBS_DP) return 0;
  return static_cast<uint16_t>(option[at + 4] | option[at + 5] << 8);
}

Bytes BbsOption(const TypeName& name) {
  Bytes node = {BBS_DEVICE_PATH,
                BBS_BBS_DP,
                0,
                0,
                static_cast<uint8_t>(name.type),
                static_cast<uint8_t>(name.type >> 8),
                0,
                0};
  node.insert(node.end(), name.node.begin(), name.node.end());
  node.push_back(0);
  node[2] = static_cast<uint8_t>(node.size());
  node[3] = static_cast<uint8_t>(node.size() >> 8);
  node.insert(node.end(), {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
  Bytes option = {kLoadOptionActive,
                  0,
                  0,
                  0,
                  static_cast<uint8_t>(node.size()),
                  static_cast<uint8_t>(node.size() >> 8)};
  for (char16_t c : name.option) option.insert(option.end(), {uint8_t(c), uint8_t(c >> 8)});
  option.insert(option.end(), {0, 0});
  option.insert(option.end(), node.begin(), node.end());
  return option;
}

// Every existing option's number and BBS type (0 for a UEFI option).
struct Existing {
  uint16_t number;
  uint16_t bbsType;
};
std::vector<Existing> ExistingOptions() {
  std::vector<Existing> found;
  for (uint16_t number = 0; number < kMaxOptions; ++number) {
    char16_t name[9];
    OptionName(number, name);
    const Bytes option = ReadGlobal(name);
    if (!option.empty()) found.push_back({number, BbsTypeOf(option)});
  }
  return found;
}

// The groups: per device type in table order, the indexes of its devices.
Bytes DeviceGroups(std::span<const BBS_TABLE> table) {
  Bytes groups;
  std::vector<uint16_t> types;
  for (const BBS_TABLE& entry : table)
    if (NameOf(entry.DeviceType) != nullptr &&
        std::find(types.begin(), types.end(), entry.DeviceType) == types.end())
      types.push_back(entry.DeviceType);
  for (uint16_t type : types) {
    std::vector<uint16_t> indexes;
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].DeviceType == type) indexes.push_back(static_cast<uint16_t>(i));
    const auto length = static_cast<uint16_t>(2 + 2 * indexes.size());
    groups.insert(groups.end(),
                  {uint8_t(type), uint8_t(type >> 8), 0, 0, uint8_t(length), uint8_t(length >> 8)});
    for (uint16_t index : indexes)
      groups.insert(groups.end(), {uint8_t(index), uint8_t(index >> 8)});
  }
  return groups;
}

}  // namespace

void InstallLegacyBootOptions(std::span<const BBS_TABLE> table) {
  std::vector<Existing> existing = ExistingOptions();
  std::vector<uint16_t> order = ReadOrder();
  bool orderChanged = false;
  for (const TypeName& name : kTypeNames) {
    bool present = false;
    for (const BBS_TABLE& entry : table) present = present || entry.DeviceType == name.type;
    if (!present) continue;
    const Existing* option = nullptr;
    for (const Existing& e : existing)
      if (e.bbsType == name.type) option = &e;
    uint16_t number = 0;
    if (option != nullptr) {
      number = option->number;
    } else {
      // The first free number after the board's own options.
      for (number = 1; number < kMaxOptions; ++number) {
        bool taken = false;
        for (const Existing& e : existing) taken = taken || e.number == number;
        if (!taken) break;
      }
      if (number >= kMaxOptions) continue;
      char16_t optionName[9];
      OptionName(number, optionName);
      Write(optionName, BbsOption(name));
      existing.push_back({number, name.type});
    }
    if (std::find(order.begin(), order.end(), number) == order.end()) {
      order.push_back(number);
      orderChanged = true;
    }
  }
  if (orderChanged) WriteOrder(order);
  if (ReadGlobal(kLegacyDevOrder, kLegacyDevOrderGuid).empty())
    Write(kLegacyDevOrder, DeviceGroups(table), kLegacyDevOrderGuid);
  platform::Trace("board: legacy boot options in place\n");
}

void RemoveLegacyBootOptions() {
  std::vector<uint16_t> order = ReadOrder();
  bool removed = false;
  for (const Existing& option : ExistingOptions()) {
    if (option.bbsType == 0) continue;
    char16_t name[9];
    OptionName(option.number, name);
    Write(name, {});
    std::erase(order, option.number);
    removed = true;
  }
  if (!removed) return;
  WriteOrder(order);
  Write(kLegacyDevOrder, {}, kLegacyDevOrderGuid);
  platform::Trace("board: legacy boot options removed\n");
}

}  // namespace board
