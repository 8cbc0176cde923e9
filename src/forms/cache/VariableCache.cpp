#include "forms/cache/VariableCache.h"

#include <cstring>

#include "engine/hii/PlatformLanguages.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/post/PostScreen.h"
#include "engine/support/Memory.h"
#include "engine/support/Variables.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/VariableConversion.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace forms {

platform::PerBinding<VariableCacheArray> gVariableSnapshot;
platform::PerBinding<VariableCacheArray> gVariableCache;
platform::PerBinding<VariableCacheArray> gStdDefaultsCache;
platform::PerBinding<VariableCacheArray> gMfgDefaultsCache;
platform::PerBinding<VARIABLE_CACHE_ENTRY> gLanguageAtEntry;
platform::PerBinding<bool> gValuesChanged;
platform::PerBinding<bool> gResetNeeded;

namespace {

constexpr uint32_t kDefaultVariableAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// The bytes of variable 18 that a copied cache keeps from the cache instead of storage.
constexpr UINTN kDynamicPageCountKeptBytes = 2;

// Variables that change as a side effect of building pages and lists, not by the user: they
// neither run the value hook nor count as a change.
bool IsQuietVariable(uint32_t index) {
  return index == kListDataVariable || (index >= 9 && index <= 15) ||
         (index >= 17 && index <= 20) || index == kDriverOptionCountVariable ||
         (index >= 24 && index <= 30);
}

uint8_t* CopyToPool(const void* data, UINTN size) {
  auto* copy = static_cast<uint8_t*>(platform::AllocatePoolChecked(size));
  if (copy != nullptr && data != nullptr) std::memcpy(copy, data, size);
  return copy;
}

uint8_t* ReadNvramVariable(SETUP_VARIABLE_RECORD& record, UINTN* size) {
  if (record.attributes == 0) record.attributes = kDefaultVariableAttributes;
  std::u16string name = VariableName(record);
  EFI_GUID vendor = record.vendorGuid;
  uint32_t attributes = record.attributes;
  UINTN read = 0;
  auto* data = static_cast<uint8_t*>(ReadVariableAlloc(name.c_str(), &vendor, &attributes, &read));
  if (data == nullptr) return nullptr;
  record.attributes = attributes;
  *size = read;
  return data;
}

EFI_STATUS StoreRecord(uint32_t index, SETUP_VARIABLE_RECORD& record, const void* data,
                       UINTN size) {
  if (!IsNvramVariable(index, record)) return WriteVariableByConfigString(record, data, size);
  std::u16string name = VariableName(record);
  EFI_GUID vendor = record.vendorGuid;
  return platform::RuntimeServices().SetVariable(name.c_str(), &vendor, record.attributes, size,
                                                 const_cast<void*>(data));
}

// Re-reads every variable into the snapshot.
void ReadSnapshot() {
  VariableCacheArray& snapshot = gVariableSnapshot.Get();
  snapshot.Create(VariableCount());
  for (uint32_t index = 0; index < snapshot.count(); ++index) {
    VARIABLE_CACHE_ENTRY& entry = *snapshot.entry(index);
    UINTN size = 0;
    entry.data = ReadVariable(index, &size);
    entry.size = entry.data == nullptr ? 0 : size;
  }
}

bool SnapshotIsStale() {
  VariableCacheArray& snapshot = gVariableSnapshot.Get();
  return !snapshot.exists() || snapshot.count() != VariableCount() ||
         gPostPhase <= POST_PHASE_ENTERING_SETUP;
}

// The converted request and the cache write shared by both setters; `converted` tells whether
// the value was the language (which the caller stores at once).
EFI_STATUS WriteConvertedValue(uint32_t index, UINTN offset, UINTN width, const void* data,
                               ConvertedValue& converted) {
  EFI_STATUS status = PrepareVariableValue(index, offset, width, data, converted);
  if (EFI_ERROR(status)) return status;
  return AccessCacheEntry(CacheAccess::Write, gVariableCache.Get(), index, converted.offset,
                          converted.width, const_cast<void*>(converted.bytes()));
}

}  // namespace

void VariableCacheArray::Create(uint32_t count) {
  Release();
  entries_.assign(count, VARIABLE_CACHE_ENTRY{});
  exists_ = true;
}

void VariableCacheArray::Grow(uint32_t count) {
  if (count > entries_.size()) entries_.resize(count, VARIABLE_CACHE_ENTRY{});
  exists_ = true;
}

void VariableCacheArray::Release() {
  for (VARIABLE_CACHE_ENTRY& entry : entries_) ClearCacheEntry(entry);
  entries_.clear();
  exists_ = false;
}

bool AssignCacheEntry(VARIABLE_CACHE_ENTRY& entry, const void* data, uint64_t size) {
  uint8_t* copy = nullptr;
  if (size != 0) {
    copy = CopyToPool(data, size);
    if (copy == nullptr) return false;
  }
  ClearCacheEntry(entry);
  entry.data = copy;
  entry.size = size;
  return true;
}

void ClearCacheEntry(VARIABLE_CACHE_ENTRY& entry) {
  if (entry.data != nullptr) platform::FreePoolMemory(entry.data);
  entry = {};
}

bool IsNvramVariable(uint32_t index, const SETUP_VARIABLE_RECORD& record) {
  return IsNvramBackedStore(index, record.flags);
}

uint8_t* ReadVariable(uint32_t index, UINTN* size) {
  if (size == nullptr) return nullptr;
  *size = 0;
  SETUP_VARIABLE_RECORD* record = GetVariable(index);
  if (record == nullptr) return nullptr;
  if ((record->flags & SETUP_STORE_CACHE_ONLY) != 0) {
    VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index);
    if (entry == nullptr || entry->data == nullptr || entry->size == 0) return nullptr;
    uint8_t* copy = CopyToPool(entry->data, entry->size);
    if (copy != nullptr) *size = entry->size;
    return copy;
  }
  if (IsNvramVariable(index, *record)) return ReadNvramVariable(*record, size);
  uint8_t* data = nullptr;
  if (EFI_ERROR(ReadVariableByConfigString(*record, &data, 0, record->size))) return nullptr;
  *size = record->size;
  return data;
}

EFI_STATUS WriteVariable(uint32_t index, const void* data, UINTN size) {
  SETUP_VARIABLE_RECORD* record = GetVariable(index);
  if (data == nullptr || record == nullptr) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = StoreVariable(index, data, size);
  if (EFI_ERROR(status)) return status;
  RefreshVariableCacheEntry(index);
  return EFI_SUCCESS;
}

EFI_STATUS StoreVariable(uint32_t index, const void* data, UINTN size) {
  SETUP_VARIABLE_RECORD* record = GetVariable(index);
  if (data == nullptr || record == nullptr) return EFI_INVALID_PARAMETER;
  if ((record->flags & SETUP_STORE_READ_ONLY) != 0) return EFI_SUCCESS;
  return StoreRecord(index, *record, data, size);
}

EFI_STATUS AccessCacheEntry(CacheAccess mode, VariableCacheArray& cache, uint32_t index,
                            UINTN offset, UINTN width, void* buffer) {
  VARIABLE_CACHE_ENTRY* entry = cache.entry(index);
  if (entry == nullptr || buffer == nullptr || width == 0 || offset > SIZE_MAX - width)
    return EFI_INVALID_PARAMETER;
  UINTN end = offset + width;
  bool write = mode == CacheAccess::Write;
  if (write && entry->size == 0) {
    auto* grown = static_cast<uint8_t*>(platform::AllocatePoolChecked(end));
    if (grown != nullptr) {
      ClearCacheEntry(*entry);
      *entry = {grown, end};
    }
  }
  if (entry->size == 0) {
    UINTN size = 0;
    uint8_t* stored = ReadVariable(index, &size);
    if (stored == nullptr) return EFI_INVALID_PARAMETER;
    ClearCacheEntry(*entry);
    *entry = {stored, size};
  }
  if (write && entry->size < end) {
    void* grown = ReallocateBuffer(entry->data, entry->size, end);
    if (grown == nullptr) return EFI_INVALID_PARAMETER;
    *entry = {static_cast<uint8_t*>(grown), end};
  }
  if (write) {
    std::memcpy(entry->data + offset, buffer, width);
    return EFI_SUCCESS;
  }
  std::memset(buffer, 0, width);
  if (offset >= entry->size) return EFI_SUCCESS;
  UINTN available = entry->size - offset;
  std::memcpy(buffer, entry->data + offset, width < available ? width : available);
  return EFI_SUCCESS;
}

EFI_STATUS GetVariableValue(uint32_t index, UINTN offset, UINTN width, void* buffer,
                            bool useDefaults) {
  VariableCacheArray& edited = gVariableCache.Get();
  VariableCacheArray& cache = useDefaults || !edited.exists() ? gStdDefaultsCache.Get() : edited;
  EFI_STATUS status = AccessCacheEntry(CacheAccess::Read, cache, index, offset, width, buffer);
  if (!EFI_ERROR(status) && index == kLanguageVariable)
    if (const VARIABLE_CACHE_ENTRY* entry = cache.entry(index))
      LanguageCodeToIndex(*entry, width, buffer);
  return status;
}

EFI_STATUS SetVariableValue(uint32_t index, UINTN offset, UINTN width, const void* data) {
  ConvertedValue converted;
  EFI_STATUS status = WriteConvertedValue(index, offset, width, data, converted);
  if (!EFI_ERROR(status) && index == kLanguageVariable) {
    status = WriteVariable(kLanguageVariable, converted.bytes(), converted.width);
    if (!EFI_ERROR(status)) KeepChosenLanguage(converted.bytes(), converted.width);
  }
  if (!IsQuietVariable(index)) {
    RunHook(HOOK_VALUE_WRITTEN, nullptr);
    gValuesChanged.Get() = true;
  }
  return status;
}

EFI_STATUS SetVariableValueSilently(uint32_t index, UINTN offset, UINTN width, const void* data) {
  ConvertedValue converted;
  return WriteConvertedValue(index, offset, width, data, converted);
}

uint8_t* GetCachedVariable(uint32_t index, UINTN* size) {
  if (size == nullptr) return nullptr;
  VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index);
  if (entry == nullptr || entry->data == nullptr || entry->size == 0) {
    *size = 0;
    return nullptr;
  }
  if (*size == 0 || *size > entry->size) *size = entry->size;
  uint8_t* copy = CopyToPool(entry->data, *size);
  if (copy == nullptr) *size = 0;
  return copy;
}

uint8_t* GetVariableData(uint32_t index, UINTN* size) {
  if (size == nullptr) return nullptr;
  UINTN cached = 0;
  if (uint8_t* copy = GetCachedVariable(index, &cached); copy != nullptr) {
    *size = cached;
    return copy;
  }
  return ReadVariable(index, size);
}

void RefreshVariableCacheEntry(uint32_t index) {
  if (!gVariableCache->exists() && EFI_ERROR(LoadVariableCache(nullptr))) return;
  if (VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index); entry != nullptr)
    ReloadCacheEntry(*entry, index);
}

void ReloadCacheEntry(VARIABLE_CACHE_ENTRY& entry, uint32_t index) {
  UINTN size = 0;
  uint8_t* stored = ReadVariable(index, &size);
  if (stored == nullptr) return;
  ClearCacheEntry(entry);
  entry = {stored, size};
  MarkDisabledSlots(index, entry);
}

void FreeVariableSnapshot() { gVariableSnapshot->Release(); }

EFI_STATUS CreateCacheFromSnapshot(VariableCacheArray& out) {
  if (SnapshotIsStale()) ReadSnapshot();
  VariableCacheArray& snapshot = gVariableSnapshot.Get();
  // Variable 18 keeps its leading count from the cache, where the pages that use it were built.
  uint8_t kept[kDynamicPageCountKeptBytes] = {};
  VARIABLE_CACHE_ENTRY* counted = snapshot.entry(kDynamicPageCountVariable);
  bool keep = counted != nullptr && counted->data != nullptr &&
              counted->size >= kDynamicPageCountKeptBytes &&
              !EFI_ERROR(GetVariableValue(kDynamicPageCountVariable, 0, sizeof(kept), kept, false));
  if (keep) std::memcpy(counted->data, kept, sizeof(kept));

  out.Create(snapshot.count());
  for (uint32_t index = 0; index < snapshot.count(); ++index) {
    const VARIABLE_CACHE_ENTRY& stored = *snapshot.entry(index);
    if (stored.size == 0) continue;
    if (!AssignCacheEntry(*out.entry(index), stored.data, stored.size)) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

namespace {

// A variable the store does not hold yet starts as its defaults. They cover only the bytes that
// questions use, so the rest up to the size the variable list gives is zero: a save then writes
// the whole variable, never a shorter one.
bool AssignDefaults(VARIABLE_CACHE_ENTRY& entry, const VARIABLE_CACHE_ENTRY& defaults,
                    const SETUP_VARIABLE_RECORD* record) {
  const uint64_t declared = record != nullptr ? record->size : 0;
  if (declared <= defaults.size) return AssignCacheEntry(entry, defaults.data, defaults.size);
  auto whole = platform::MakePoolArray<uint8_t>(declared);
  if (!whole) return false;
  std::memcpy(whole.get(), defaults.data, defaults.size);
  return AssignCacheEntry(entry, whole.get(), declared);
}

}  // namespace

EFI_STATUS LoadVariableCache(VariableCacheArray* defaults) {
  if (VariableCount() == 0) return EFI_NOT_READY;
  VariableCacheArray& edited = gVariableCache.Get();
  if (edited.exists()) {
    FreeVariableSnapshot();
    edited.Release();
  }
  EFI_STATUS status = CreateCacheFromSnapshot(edited);
  if (EFI_ERROR(status)) return status;
  EFI_STATUS result = EFI_SUCCESS;
  for (uint32_t index = 0; index < edited.count(); ++index) {
    VARIABLE_CACHE_ENTRY& entry = *edited.entry(index);
    VARIABLE_CACHE_ENTRY* fallback = defaults == nullptr ? nullptr : defaults->entry(index);
    if (entry.size == 0 && fallback != nullptr && fallback->size != 0 &&
        !AssignDefaults(entry, *fallback, GetVariable(index)))
      result = EFI_OUT_OF_RESOURCES;
    MarkDisabledSlots(index, entry);
  }
  return result;
}

SETUP_VARIABLE_RECORD* FindResetRequestVariable(uint32_t* index) {
  for (uint32_t i = 0; i < VariableCount(); ++i) {
    SETUP_VARIABLE_RECORD* record = GetVariable(i);
    if (record == nullptr || record->varStoreId != kResetRequestVarStoreId) continue;
    if (index != nullptr) *index = i;
    return record;
  }
  return nullptr;
}

}  // namespace forms
