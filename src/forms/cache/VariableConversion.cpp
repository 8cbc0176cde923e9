#include "forms/cache/VariableConversion.h"

#include <cstring>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "engine/boot/OrderChange.h"
#include "engine/hii/PlatformLanguages.h"

namespace forms {
namespace {

// A LegacyDevOrder group: {u32 device type, u16 length, (length / 2 - 1) u16 device indexes}.
constexpr size_t kLegacyGroupLengthOffset = 4;
constexpr size_t kLegacyGroupHeaderSize = 4;
constexpr uint16_t kLegacyDisabledBits = 0xFF00;

LOAD_OPTION_KIND KindOf(uint32_t index) {
  return index == kBootOrderVariable ? LOAD_OPTION_KIND_BOOT : LOAD_OPTION_KIND_DRIVER;
}
const std::vector<BOOT_OPTION>& OptionsOf(LOAD_OPTION_KIND kind) {
  return kind == LOAD_OPTION_KIND_BOOT ? gBootOptions : gDriverOptions;
}
uint16_t MarkerOf(LOAD_OPTION_KIND kind) {
  return kind == LOAD_OPTION_KIND_BOOT ? gBootOrderDisabledMarker : gDriverOrderDisabledMarker;
}

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
void WriteU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// One slot of the boot or driver order changed: the whole order, one slot per option.
EFI_STATUS PrepareOrderChange(uint32_t index, UINTN offset, UINTN width, const void* data,
                              ConvertedValue& converted) {
  const LOAD_OPTION_KIND kind = KindOf(index);
  const size_t count = OptionsOf(kind).size();
  if (count == 0) return EFI_NOT_READY;
  if (width < sizeof(uint16_t) || offset % sizeof(uint16_t) != 0 ||
      offset / sizeof(uint16_t) >= count)
    return EFI_INVALID_PARAMETER;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> cached(GetCachedVariable(index, &size));
  std::vector<uint16_t> order(count, MarkerOf(kind));
  for (size_t slot = 0; slot < count && 2 * slot + 1 < size; ++slot)
    order[slot] = ReadU16(cached.get() + 2 * slot);
  ApplyOrderChange(order, offset / sizeof(uint16_t), ReadU16(static_cast<const uint8_t*>(data)),
                   kind);
  converted.owned = platform::MakePoolArray<uint8_t>(count * sizeof(uint16_t));
  if (!converted.owned) return EFI_OUT_OF_RESOURCES;
  std::memcpy(converted.owned.get(), order.data(), count * sizeof(uint16_t));
  converted.offset = 0;
  converted.width = count * sizeof(uint16_t);
  return EFI_SUCCESS;
}

void MarkOrderSlots(LOAD_OPTION_KIND kind, VARIABLE_CACHE_ENTRY& entry) {
  if (OptionsOf(kind).empty()) return;
  for (size_t at = 0; at + 1 < entry.size; at += sizeof(uint16_t)) {
    const BOOT_OPTION* option = kind == LOAD_OPTION_KIND_BOOT
                                    ? FindBootOption(ReadU16(entry.data + at))
                                    : FindDriverOption(ReadU16(entry.data + at));
    if (option != nullptr && !option->active() && !option->hidden())
      WriteU16(entry.data + at, MarkerOf(kind));
  }
}

void MarkLegacyGroups(VARIABLE_CACHE_ENTRY& entry) {
  size_t group = 0;
  while (group + kLegacyGroupLengthOffset + sizeof(uint16_t) <= entry.size) {
    const uint16_t length = ReadU16(entry.data + group + kLegacyGroupLengthOffset);
    if (length == 0 || length >= entry.size) return;
    const size_t first = group + kLegacyGroupLengthOffset + sizeof(uint16_t);
    for (size_t slot = 0; slot + 1 < length / sizeof(uint16_t); ++slot) {
      const size_t at = first + slot * sizeof(uint16_t);
      if (at + 1 >= entry.size) return;
      if ((ReadU16(entry.data + at) & kLegacyDisabledBits) != 0)
        WriteU16(entry.data + at, gBootOrderDisabledMarker);
    }
    group += kLegacyGroupHeaderSize + length;
  }
}

// A language control's value is a position in the platform's languages; the variable holds that
// language's code. A position past the list is refused.
EFI_STATUS PrepareLanguage(UINTN width, const void* data, ConvertedValue& converted) {
  if (width < sizeof(uint16_t)) return EFI_INVALID_PARAMETER;
  if (gPlatformLanguages.empty()) BuildPlatformLanguageList();
  const uint16_t position = ReadU16(static_cast<const uint8_t*>(data));
  if (position >= gPlatformLanguages.size()) return EFI_INVALID_PARAMETER;
  const std::vector<char>& code = gPlatformLanguages[position].asciiCode;
  converted.owned = platform::MakePoolArray<uint8_t>(code.size());
  if (!converted.owned) return EFI_OUT_OF_RESOURCES;
  std::memcpy(converted.owned.get(), code.data(), code.size());
  converted.offset = 0;
  converted.width = code.size();
  return EFI_SUCCESS;
}

}  // namespace

// The legacy groups being edited belong to the legacy boot options, which this platform does
// not have; a legacy slot's write is refused rather than stored unconverted, which would put a
// half group into LegacyDevOrder.
EFI_STATUS PrepareVariableValue(uint32_t index, UINTN offset, UINTN width, const void* data,
                                ConvertedValue& converted) {
  converted = {};
  switch (index) {
    case kLanguageVariable:
      return PrepareLanguage(width, data, converted);
    case kLegacyDevOrderVariable:
      return EFI_UNSUPPORTED;
    case kBootOrderVariable:
    case kDriverOrderVariable:
      return PrepareOrderChange(index, offset, width, data, converted);
    default:
      converted.data = data;
      converted.offset = offset;
      converted.width = width;
      return EFI_SUCCESS;
  }
}

void LanguageCodeToIndex(const VARIABLE_CACHE_ENTRY& entry, UINTN width, void* buffer) {
  if (entry.data == nullptr || width < sizeof(uint16_t)) return;
  for (size_t position = 0; position < gPlatformLanguages.size(); ++position) {
    const std::vector<char>& code = gPlatformLanguages[position].asciiCode;
    if (code.size() != entry.size || std::memcmp(code.data(), entry.data, entry.size) != 0)
      continue;
    std::memset(buffer, 0, width);
    WriteU16(static_cast<uint8_t*>(buffer), static_cast<uint16_t>(position));
    return;
  }
}

void MarkDisabledSlots(uint32_t index, VARIABLE_CACHE_ENTRY& entry) {
  if (entry.data == nullptr || entry.size == 0) return;
  if (index == kBootOrderVariable || index == kDriverOrderVariable)
    MarkOrderSlots(KindOf(index), entry);
  else if (index == kLegacyDevOrderVariable)
    MarkLegacyGroups(entry);
}

}  // namespace forms
