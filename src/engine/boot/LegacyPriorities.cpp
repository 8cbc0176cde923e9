#include "engine/boot/LegacyPriorities.h"

#include <cstring>

#include "forms/cache/VariableCache.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"

std::optional<uint16_t> gCurrentLegacyOption;

namespace {

// A group: u32 device type, u16 length, then the u16 device indexes.
constexpr size_t kGroupHeader = 6;

}  // namespace

const BOOT_OPTION* CurrentLegacyOption() {
  if (!gCurrentLegacyOption) return nullptr;
  const BOOT_OPTION* option = FindBootOption(*gCurrentLegacyOption);
  return option != nullptr && option->isBbs() ? option : nullptr;
}

void SelectLegacyBootOption(uint16_t n) {
  uint16_t counted = 0;
  for (const BOOT_OPTION& option : gBootOptions) {
    if (!option.isBbs() || option.hidden()) continue;
    if (counted++ == n) {
      gCurrentLegacyOption = option.number;
      return;
    }
  }
}

bool GetAdjacentBbsEntry(const forms::SETUP_CONTROL_RECORD& control, bool up, uint16_t* value) {
  const BOOT_OPTION* option = CurrentLegacyOption();
  if (option == nullptr || value == nullptr) return false;
  const size_t offset = forms::ifr::GetVariableOffset(control);
  const size_t first = option->legacyGroupOffset + kGroupHeader;
  if (offset < first) return false;
  const size_t p = (offset - first) / sizeof(uint16_t);
  const size_t count = option->legacyDeviceCount();
  if (p >= count) return false;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> order(forms::GetCachedVariable(forms::kLegacyDevOrderVariable, &size));
  if (!order || first + count * sizeof(uint16_t) > size) return false;
  const auto at = [&](size_t i) {
    uint16_t v = 0;
    std::memcpy(&v, order.get() + first + i * sizeof(uint16_t), sizeof(v));
    return v;
  };
  const uint16_t marker = gBootOrderDisabledMarker;
  const uint16_t own = at(p);
  if (own == marker) {
    *value = marker;
  } else if (up) {
    *value = p == 0 ? own : at(p - 1);
  } else {
    *value = p + 1 < count && at(p + 1) != marker ? at(p + 1) : own;
  }
  return true;
}
