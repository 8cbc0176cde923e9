#include "forms/defaults/UserDefaults.h"

#include <cstring>
#include <vector>

#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "platform/ByteReader.h"
#include "platform/Pool.h"

namespace forms {
namespace {

using CountField = uint32_t;

// The record itself, the lists built from the pages and the option counts are never kept.
bool IsRecorded(uint32_t index) {
  switch (index) {
    case kUserDefaultsVariable:
    case kListDataVariable:
    case kBootOrderVariable:
    case kLegacyDevOrderVariable:
    case kBootOptionCountVariable:
    case kBootNowCountVariable:
      return false;
    default:
      return true;
  }
}

bool SameVariable(const SETUP_VARIABLE_RECORD& record, const USER_DEFAULTS_ENTRY& entry) {
  return EFI_GUID(record.vendorGuid) == EFI_GUID(entry.vendorGuid) &&
         std::memcmp(record.name, entry.name, sizeof(entry.name)) == 0;
}

// The index whose variable takes the stored bytes: its own when it still fits, else the first
// variable of that name, GUID and size whose cached entry can hold them.
std::optional<uint32_t> TargetOf(const USER_DEFAULTS_ENTRY& entry) {
  VARIABLE_CACHE_ENTRY* cached = gVariableCache->entry(entry.variableIndex);
  SETUP_VARIABLE_RECORD* record = GetVariable(entry.variableIndex);
  if (cached != nullptr && record != nullptr && cached->size == entry.dataSize &&
      SameVariable(*record, entry))
    return entry.variableIndex;
  for (uint32_t index = 0; index < VariableCount(); ++index) {
    record = GetVariable(index);
    cached = gVariableCache->entry(index);
    if (record == nullptr || cached == nullptr || record->size != entry.dataSize ||
        !SameVariable(*record, entry))
      continue;
    if (cached->size >= entry.dataSize) return index;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void SaveUserDefaults() {
  VariableCacheArray& cache = gVariableCache.Get();
  VARIABLE_CACHE_ENTRY* own = cache.entry(kUserDefaultsVariable);
  if (own == nullptr) return;
  ClearCacheEntry(*own);

  std::vector<uint32_t> recorded;
  size_t size = sizeof(CountField);
  for (uint32_t index = 0; index < cache.count(); ++index) {
    if (!IsRecorded(index) || GetVariable(index) == nullptr) continue;
    if (cache.entry(index)->size > UINT16_MAX) continue;
    recorded.push_back(index);
    size += sizeof(USER_DEFAULTS_ENTRY) + cache.entry(index)->size;
  }
  platform::PoolPtr<uint8_t> buffer = platform::MakePoolArray<uint8_t>(size);
  if (!buffer) return;
  CountField count = static_cast<CountField>(recorded.size());
  std::memcpy(buffer.get(), &count, sizeof(count));
  size_t at = sizeof(CountField);
  for (uint32_t index : recorded) {
    const VARIABLE_CACHE_ENTRY& entry = *cache.entry(index);
    const SETUP_VARIABLE_RECORD& record = *GetVariable(index);
    USER_DEFAULTS_ENTRY header{};
    header.variableIndex = index;
    header.dataSize = static_cast<uint16_t>(entry.size);
    header.vendorGuid = record.vendorGuid;
    std::memcpy(header.name, record.name, sizeof(header.name));
    std::memcpy(buffer.get() + at, &header, sizeof(header));
    at += sizeof(header);
    if (entry.size != 0) std::memcpy(buffer.get() + at, entry.data, entry.size);
    at += entry.size;
  }
  WriteVariable(kUserDefaultsVariable, buffer.get(), size);
}

void RestoreUserDefaults() {
  VARIABLE_CACHE_ENTRY* own = gVariableCache->entry(kUserDefaultsVariable);
  if (own == nullptr || own->data == nullptr) return;
  // A copy: the record may lie in an entry that the copies below replace.
  std::vector<uint8_t> stored(own->data, own->data + own->size);
  platform::ByteReader record(stored.data(), stored.size());
  auto count = record.Read<CountField>(0);
  size_t at = sizeof(CountField);
  for (CountField i = 0; count && i < *count; ++i) {
    auto entry = record.Read<USER_DEFAULTS_ENTRY>(at);
    if (!entry) break;
    auto data = record.Slice(at + sizeof(USER_DEFAULTS_ENTRY), entry->dataSize);
    if (!data) break;
    at += sizeof(USER_DEFAULTS_ENTRY) + entry->dataSize;
    auto target = TargetOf(*entry);
    if (!target || data->empty()) continue;
    std::memcpy(gVariableCache->entry(*target)->data, data->data(), data->size());
  }
  RunHook(HOOK_USER_DEFAULTS_RESTORED, nullptr);
  gResetNeeded.Get() = true;
}

}  // namespace forms
