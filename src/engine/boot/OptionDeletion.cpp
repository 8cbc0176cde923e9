#include "engine/boot/OptionDeletion.h"

#include <algorithm>
#include <vector>

#include "engine/boot/BootNowEntries.h"
#include "engine/boot/BootOptions.h"
#include "engine/post/PostScreenProtocol.h"
#include "forms/cache/VariableCache.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

namespace {

using forms::kBootNowCountVariable;
using forms::kBootOptionCountVariable;
using forms::kBootOrderVariable;
using forms::kDriverOptionCountVariable;
using forms::kDriverOrderVariable;

constexpr uint8_t kOkBox = 1;

// Deleted records stay alive: whoever still holds a description or path keeps valid memory.
struct PendingDeletion {
  LOAD_OPTION_KIND kind;
  uint16_t number;
};
struct Deletions {
  std::vector<BOOT_OPTION> bootRecords;
  std::vector<BOOT_OPTION> driverRecords;
  std::vector<PendingDeletion> pending;  // variables to delete at the next save
};
platform::PerBinding<Deletions> gDeletions;

struct OrderList {
  std::vector<BOOT_OPTION>& options;
  std::vector<BOOT_OPTION>& deleted;
  uint32_t orderIndex;
  LOAD_OPTION_KIND kind;
};

std::vector<uint16_t> CachedOrder(uint32_t index, bool* present) {
  UINTN size = 0;
  platform::PoolPtr<uint8_t> data(forms::GetCachedVariable(index, &size));
  *present = static_cast<bool>(data);
  std::vector<uint16_t> order(size / sizeof(uint16_t));
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = static_cast<uint16_t>(data.get()[2 * i] | data.get()[2 * i + 1] << 8);
  return order;
}

// Takes the option out of its list and its number out of the cached order. False, with nothing
// changed, when the number names no option, a legacy one, or the cache holds no order.
bool Remove(const OrderList& list, uint16_t number) {
  auto option = std::find_if(list.options.begin(), list.options.end(),
                             [number](const BOOT_OPTION& o) { return o.number == number; });
  if (option == list.options.end() || option->isBbs()) return false;
  bool present = false;
  std::vector<uint16_t> order = CachedOrder(list.orderIndex, &present);
  forms::VARIABLE_CACHE_ENTRY* entry = forms::gVariableCache->entry(list.orderIndex);
  if (!present || entry == nullptr) return false;

  const size_t remaining = list.options.size() - 1;
  std::erase(order, number);
  order.resize(std::min(order.size(), remaining));
  list.deleted.push_back(std::move(*option));
  list.options.erase(option);
  MoveHiddenOptionsBack(list.kind, order.data(), order.size());
  std::vector<uint8_t> bytes;
  for (uint16_t n : order) {
    bytes.push_back(static_cast<uint8_t>(n));
    bytes.push_back(static_cast<uint8_t>(n >> 8));
  }
  forms::AssignCacheEntry(*entry, bytes.data(), bytes.size());
  gDeletions->pending.push_back({list.kind, number});
  return true;
}

EFI_STATUS SetCount(uint32_t index, size_t count) {
  const auto value = static_cast<uint16_t>(count);
  return forms::SetVariableValue(index, 0, sizeof(value), &value);
}

}  // namespace

EFI_STATUS DeleteBootOption(uint16_t number) {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr) return EFI_NOT_FOUND;
  const BOOT_OPTION* option = FindBootOption(number);
  if (option == nullptr) return EFI_NOT_FOUND;
  if (option->isBbs()) return EFI_ACCESS_DENIED;
  if (!Remove({gBootOptions, gDeletions->bootRecords, kBootOrderVariable, LOAD_OPTION_KIND_BOOT},
              number))
    return EFI_NOT_FOUND;
  SetCount(kBootOptionCountVariable, gBootOptions.size());
  EFI_STATUS status = SetCount(kBootNowCountVariable, CountBootNowEntries());
  if (EFI_ERROR(status)) return status;
  uint8_t pressed = 0;
  return post->ShowMessageDialog(u"SUCCESS", u"Boot Option Deleted Successfully", kOkBox, &pressed);
}

void DeleteDriverOption(uint16_t number) {
  auto* post = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
  if (post == nullptr || gDriverOptions.empty()) return;
  if (!Remove({gDriverOptions, gDeletions->driverRecords, kDriverOrderVariable,
               LOAD_OPTION_KIND_DRIVER},
              number))
    return;
  if (EFI_ERROR(SetCount(kDriverOptionCountVariable, gDriverOptions.size()))) return;
  uint8_t pressed = 0;
  post->ShowMessageDialog(u"SUCCESS", u"Driver Deleted Successfully", kOkBox, &pressed);
}

void CommitDeletedOptions() {
  for (const PendingDeletion& deletion : gDeletions->pending) {
    char16_t name[16] = {};
    const char16_t* prefix = deletion.kind == LOAD_OPTION_KIND_BOOT ? u"Boot" : u"Driver";
    size_t n = 0;
    while (prefix[n] != u'\0') {
      name[n] = prefix[n];
      ++n;
    }
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
      name[n++] = kDigits[(deletion.number >> shift) & 0xF];
    platform::RuntimeServices().SetVariable(name, &EFI_GLOBAL_VARIABLE_GUID, 0, 0, nullptr);
  }
  gDeletions->pending.clear();
}
