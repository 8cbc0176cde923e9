#include "forms/parse/PendingPackages.h"

#include <algorithm>
#include <cstring>

#include "engine/hii/HiiProtocols.h"
#include "forms/cache/VariableCache.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/records/FormTables.h"
#include "forms/records/HiiHandleRecord.h"
#include "platform/PerBinding.h"
#include "platform/Trace.h"

namespace forms {
namespace {

constexpr uint8_t kFormsPackageType = 0x02;

struct QueuedChange {
  EFI_HII_HANDLE handle;
  EFI_HII_DATABASE_NOTIFY_TYPE type;
};

struct PendingQueue {
  std::vector<QueuedChange> changes;  // oldest first
  bool registered = false;
};
platform::PerBinding<PendingQueue> gPending;

bool HasHandleRecord(EFI_HII_HANDLE handle) {
  for (const HII_HANDLE_RECORD& record : gHandleRecords)
    if (record.hiiHandle == handle && record.formsPackage) return true;
  return false;
}

// A variable's identity across two parses: its store's GUID, name and form set.
bool SameVariable(const SETUP_VARIABLE_RECORD& a, const SETUP_VARIABLE_RECORD& b) {
  return EFI_GUID(a.vendorGuid) == EFI_GUID(b.vendorGuid) && a.hiiHandle == b.hiiHandle &&
         a.varStoreId == b.varStoreId && std::memcmp(a.name, b.name, sizeof(a.name)) == 0;
}

// Moves each edited entry of the old variable list to the index its variable has now.
void CarryCacheOver(const std::vector<SETUP_VARIABLE_RECORD>& before,
                    VariableCacheArray& oldCache) {
  VariableCacheArray& cache = gVariableCache.Get();
  cache.Create(VariableCount());
  for (uint32_t index = 0; index < VariableCount(); ++index) {
    const SETUP_VARIABLE_RECORD* now = GetVariable(index);
    if (now == nullptr) continue;
    VARIABLE_CACHE_ENTRY* target = cache.entry(index);
    bool carried = false;
    for (uint32_t old = 0; old < before.size() && !carried; ++old) {
      VARIABLE_CACHE_ENTRY* source = oldCache.entry(old);
      if (source == nullptr || !SameVariable(before[old], *now)) continue;
      *target = *source;
      *source = {};
      carried = true;
    }
    if (carried) continue;
    ReloadCacheEntry(*target, index);
    // A variable new to the tables starts from what storage holds, in every cache.
    for (VariableCacheArray* defaults : {&gStdDefaultsCache.Get(), &gMfgDefaultsCache.Get()}) {
      if (!defaults->exists()) continue;
      defaults->Grow(VariableCount());
      if (VARIABLE_CACHE_ENTRY* entry = defaults->entry(index); entry != nullptr && target->size)
        AssignCacheEntry(*entry, target->data, target->size);
    }
  }
  oldCache.Release();
}

}  // namespace

EFI_STATUS RegisterPackageNotifications() {
  PendingQueue& queue = gPending.Get();
  if (queue.registered) return EFI_SUCCESS;
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  EFI_HII_DATABASE_PROTOCOL* database = HiiProtocols().database;
  for (EFI_HII_DATABASE_NOTIFY_TYPE type :
       {EFI_HII_DATABASE_NOTIFY_NEW_PACK, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK,
        EFI_HII_DATABASE_NOTIFY_ADD_PACK}) {
    EFI_HANDLE notify = nullptr;
    status = database->RegisterPackageNotify(database, kFormsPackageType, nullptr,
                                             OnFormPackageNotify, type, &notify);
    if (EFI_ERROR(status)) return status;
  }
  queue.registered = true;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI OnFormPackageNotify(uint8_t, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*,
                                      EFI_HII_HANDLE handle,
                                      EFI_HII_DATABASE_NOTIFY_TYPE notifyType) {
  gPending->changes.push_back({handle, notifyType});
  return EFI_SUCCESS;
}

bool PackageChangesPending() { return !gPending->changes.empty(); }

void DiscardPendingPackages() { gPending->changes.clear(); }

std::vector<PendingHandle> TakePendingHandles() {
  std::vector<QueuedChange> changes;
  changes.swap(gPending->changes);
  std::vector<PendingHandle> folded;
  for (size_t i = 0; i < changes.size(); ++i) {
    const EFI_HII_HANDLE handle = changes[i].handle;
    if (std::any_of(folded.begin(), folded.end(),
                    [&](const PendingHandle& seen) { return seen.handle == handle; }))
      continue;
    EFI_HII_DATABASE_NOTIFY_TYPE last = changes[i].type;
    for (size_t j = i + 1; j < changes.size(); ++j)
      if (changes[j].handle == handle) last = changes[j].type;
    const bool known = HasHandleRecord(handle);
    if (last == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) {
      if (known) folded.push_back({handle, PACKAGE_CHANGE::Remove});
      continue;  // published and removed again before anyone saw it
    }
    folded.push_back({handle, PACKAGE_CHANGE::Parse});
  }
  return folded;
}

EFI_STATUS DrainPendingPackages() {
  if (TakePendingHandles().empty()) return EFI_SUCCESS;
  std::vector<SETUP_VARIABLE_RECORD> before;
  before.reserve(VariableCount());
  for (uint32_t index = 0; index < VariableCount(); ++index)
    before.push_back(GetVariable(index) != nullptr ? *GetVariable(index) : SETUP_VARIABLE_RECORD{});
  VariableCacheArray oldCache;
  std::swap(oldCache, gVariableCache.Get());
  EFI_STATUS status = ParseHiiFormSets();
  CarryCacheOver(before, oldCache);
  platform::TraceHex("forms: form sets parsed again after a package change, pages ", PageCount());
  return status;
}

}  // namespace forms
