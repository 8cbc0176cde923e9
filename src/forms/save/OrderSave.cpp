#include "forms/save/OrderSave.h"

#include <cstring>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "engine/boot/LegacyDevices.h"
#include "engine/boot/LoadOption.h"
#include "engine/support/Variables.h"
#include "forms/cache/VariableCache.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

namespace forms {
namespace {

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
void WriteU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

constexpr uint32_t kLoadOptionAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
// A legacy group: u32 device type, u16 length (the device indexes that follow, plus 2).
constexpr size_t kLegacyGroupHeader = 6;
constexpr size_t kLegacyGroupLengthOffset = 4;

void EFIAPI IgnoreEvent(EFI_EVENT, void*) {}

void SignalBootOrderChanged() {
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_EVENT event = nullptr;
  if (EFI_ERROR(boot.CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreEvent, nullptr,
                                   &LEGACY_DEV_ORDER_CHANGED_GUID, &event)))
    return;
  boot.SignalEvent(event);
  boot.CloseEvent(event);
}

// The option variable's name: "Boot0003", "Driver0001".
void OptionVariableName(LOAD_OPTION_KIND kind, uint16_t number, char16_t (&name)[16]) {
  const char16_t* prefix = kind == LOAD_OPTION_KIND_BOOT ? u"Boot" : u"Driver";
  size_t at = 0;
  while (prefix[at] != 0) {
    name[at] = prefix[at];
    ++at;
  }
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) name[at++] = kHex[(number >> shift) & 0xF];
  name[at] = 0;
}

// Stores the option's attributes into its variable; an option that cannot be read, or is too
// short to hold them, is no load option of ours to mend and is skipped.
EFI_STATUS StoreOptionAttributes(LOAD_OPTION_KIND kind, const BOOT_OPTION& option) {
  char16_t name[16];
  OptionVariableName(kind, option.number, name);
  UINTN size = 0;
  platform::PoolPtr<uint8_t> stored(
      static_cast<uint8_t*>(ReadVariableAlloc(name, &EFI_GLOBAL_VARIABLE_GUID, nullptr, &size)));
  if (!stored || size < sizeof(uint32_t)) return EFI_SUCCESS;
  uint32_t attributes = 0;
  std::memcpy(&attributes, stored.get(), sizeof(attributes));
  if (attributes == option.attributes) return EFI_SUCCESS;
  std::memcpy(stored.get(), &option.attributes, sizeof(option.attributes));
  return platform::RuntimeServices().SetVariable(name, &EFI_GLOBAL_VARIABLE_GUID,
                                                 kLoadOptionAttributes, size, stored.get());
}

// The cached boot or driver order as storage takes it: the options it names become active, the
// others inactive, and each disabled slot names the next inactive option. A disabled slot with
// no option left for it is dropped rather than stored as a number that names nothing.
EFI_STATUS SaveOrder(uint32_t index, LOAD_OPTION_KIND kind) {
  std::vector<BOOT_OPTION>& options = kind == LOAD_OPTION_KIND_BOOT ? gBootOptions : gDriverOptions;
  const uint16_t marker =
      kind == LOAD_OPTION_KIND_BOOT ? gBootOrderDisabledMarker : gDriverOrderDisabledMarker;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> cached(GetCachedVariable(index, &size));
  if (!cached || options.empty()) return EFI_SUCCESS;
  std::vector<uint16_t> order;
  for (size_t slot = 0; slot < options.size() && 2 * slot + 1 < size; ++slot)
    order.push_back(ReadU16(cached.get() + 2 * slot));

  for (BOOT_OPTION& option : options)
    if (!option.hidden()) option.attributes &= ~LOAD_OPTION_ACTIVE;
  for (uint16_t number : order) {
    BOOT_OPTION* option =
        kind == LOAD_OPTION_KIND_BOOT ? FindBootOption(number) : FindDriverOption(number);
    if (option != nullptr && !option->hidden()) option->attributes |= LOAD_OPTION_ACTIVE;
  }
  // An option whose attributes could not be stored fails the save, after everything else.
  EFI_STATUS result = EFI_SUCCESS;
  for (const BOOT_OPTION& option : options) {
    const EFI_STATUS status = StoreOptionAttributes(kind, option);
    if (EFI_ERROR(status) && !EFI_ERROR(result)) result = status;
  }

  std::vector<uint16_t> stored;
  size_t next = 0;
  for (uint16_t number : order) {
    if (number != marker) {
      stored.push_back(number);
      continue;
    }
    while (next < options.size() && (options[next].active() || options[next].hidden())) ++next;
    if (next == options.size()) continue;
    stored.push_back(options[next++].number);
  }

  if (kind == LOAD_OPTION_KIND_BOOT) {
    UINTN oldSize = 0;
    platform::PoolPtr<uint8_t> old(static_cast<uint8_t*>(
        ReadVariableAlloc(u"BootOrder", &EFI_GLOBAL_VARIABLE_GUID, nullptr, &oldSize)));
    if (!old || oldSize != stored.size() * 2 || std::memcmp(old.get(), stored.data(), oldSize) != 0)
      SignalBootOrderChanged();
  }
  const EFI_STATUS status = WriteVariable(index, stored.data(), stored.size() * sizeof(uint16_t));
  return EFI_ERROR(status) ? status : result;
}

}  // namespace

EFI_STATUS StoreCachedOrder(uint32_t index) {
  if (index == kBootOrderVariable) return SaveOrder(index, LOAD_OPTION_KIND_BOOT);
  if (index == kDriverOrderVariable) return SaveOrder(index, LOAD_OPTION_KIND_DRIVER);
  return EFI_INVALID_PARAMETER;
}

void SaveLegacyDevOrder(VARIABLE_CACHE_ENTRY& entry) {
  if (entry.data == nullptr || entry.size == 0) return;
  UINTN orderSize = 0;
  platform::PoolPtr<uint8_t> bootOrder(static_cast<uint8_t*>(
      ReadVariableAlloc(u"BootOrder", &EFI_GLOBAL_VARIABLE_GUID, nullptr, &orderSize)));
  if (!bootOrder) return;
  std::vector<uint8_t> stored(entry.size), cached(entry.size);
  std::vector<uint8_t> disabledPaths;
  size_t used = 0;
  for (size_t at = 0; at + 1 < orderSize; at += 2) {
    BOOT_OPTION* option = FindBootOption(ReadU16(bootOrder.get() + at));
    if (option == nullptr) break;
    if (!option->isBbs()) continue;
    const size_t group = option->legacyGroupOffset;
    if (group + kLegacyGroupHeader > entry.size) break;
    const uint16_t length = ReadU16(entry.data + group + kLegacyGroupLengthOffset);
    if (length == 0 || length >= entry.size) break;
    const size_t bytes = kLegacyGroupHeader + 2 * option->legacyDeviceCount();
    if (group + bytes > entry.size || used + bytes > entry.size) break;
    std::memcpy(stored.data() + used, entry.data + group, bytes);
    std::memcpy(cached.data() + used, entry.data + group, bytes);
    // A device the user took out of the group is stored disabled, in the first disabled slot,
    // and its path remembered so that the next enumeration keeps it disabled.
    for (const BBS_DEVICE_ENTRY& device : option->legacyDevices) {
      bool listed = false;
      for (size_t slot = kLegacyGroupHeader; slot < bytes; slot += 2)
        listed = listed || (ReadU16(stored.data() + used + slot) & 0xFF) == device.bbsIndex;
      if (listed) continue;
      for (size_t slot = kLegacyGroupHeader; slot < bytes; slot += 2) {
        if (ReadU16(stored.data() + used + slot) != gBootOrderDisabledMarker) continue;
        WriteU16(stored.data() + used + slot,
                 static_cast<uint16_t>(kDisabledDeviceMark | device.bbsIndex));
        break;
      }
      const std::vector<uint8_t> path = BbsDevicePath(device.bbsIndex);
      disabledPaths.insert(disabledPaths.end(), path.begin(), path.end());
    }
    option->legacyGroupOffset = used;
    used += bytes;
  }
  std::memcpy(entry.data, cached.data(), entry.size);

  uint32_t attributes = 0;
  UINTN oldSize = 0;
  platform::PoolPtr<uint8_t> old(static_cast<uint8_t*>(
      ReadVariableAlloc(u"LegacyDevOrder", &LEGACY_DEV_ORDER_GUID, &attributes, &oldSize)));
  if (!old)
    attributes = kLoadOptionAttributes;
  else if (oldSize != stored.size() || std::memcmp(old.get(), stored.data(), oldSize) != 0)
    SignalBootOrderChanged();
  platform::RuntimeServices().SetVariable(u"LegacyDevOrder", &LEGACY_DEV_ORDER_GUID, attributes,
                                          stored.size(), stored.data());
  // Without a disabled device the size is 0, which deletes the variable.
  platform::RuntimeServices().SetVariable(
      u"DisabledDevs", &DISABLED_DEVS_GUID,
      EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS, disabledPaths.size(),
      disabledPaths.data());
}

}  // namespace forms
