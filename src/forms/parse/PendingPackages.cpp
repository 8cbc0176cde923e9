#include "forms/parse/PendingPackages.h"

#include <algorithm>
#include <cstring>

#include "engine/hii/HiiProtocols.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/VariableCache.h"
#include "forms/defaults/DefaultCaches.h"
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

platform::PerBinding<FormTableListener> gListener;

std::vector<uint32_t> PagesOfHandle(EFI_HII_HANDLE handle) {
  std::vector<uint32_t> pages;
  for (uint32_t id = 1; id < PageCount(); ++id)
    if (const SETUP_PAGE_RECORD* page = GetPage(id); page != nullptr && page->hiiHandle == handle)
      pages.push_back(id);
  return pages;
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
    const bool known = HandleHasPages(handle);
    if (last == EFI_HII_DATABASE_NOTIFY_REMOVE_PACK) {
      if (known) folded.push_back({handle, PACKAGE_CHANGE::Remove});
      continue;  // published and removed again before anyone saw it
    }
    folded.push_back({handle, PACKAGE_CHANGE::Parse});
  }
  return folded;
}

void SetFormTableListener(FormTableListener listener) { gListener.Get() = listener; }

EFI_STATUS DrainPendingPackages() {
  // The driver that changed its forms is still inside its call; the next pass drains.
  if (gInRoutingCall.Get()) return EFI_SUCCESS;
  const std::vector<PendingHandle> handles = TakePendingHandles();
  if (handles.empty() || !FormTablesParsed()) return EFI_SUCCESS;
  FORM_TABLE_CHANGE change;
  change.previousControls = reinterpret_cast<uintptr_t>(gControlData.data());
  change.previousControlsSize = gControlData.size();
  const uint32_t variablesBefore = VariableCount();
  EFI_STATUS first = EFI_SUCCESS;
  auto note = [&](EFI_STATUS status) {
    if (EFI_ERROR(status) && status != EFI_ABORTED && !EFI_ERROR(first)) first = status;
  };
  for (const PendingHandle& pending : handles) {
    const bool known = HandleHasPages(pending.handle);
    if (known) {
      const std::vector<uint32_t> pages = PagesOfHandle(pending.handle);
      note(RemoveHandlePages(pending.handle));
      change.removed.push_back(pending.handle);
      platform::TraceHex("forms: forms taken out while setup runs, page count ", pages.size());
    }
    if (pending.change != PACKAGE_CHANGE::Parse) continue;
    const EFI_STATUS status = AddHandlePages(pending.handle, known);
    note(status);
    if (!HandleHasPages(pending.handle)) {
      platform::TraceHex("forms: forms not parsed while setup runs, status ", status);
      continue;
    }
    change.added.push_back(pending.handle);
    const std::vector<uint32_t> pages = PagesOfHandle(pending.handle);
    platform::TraceHex("forms: forms parsed while setup runs, first page ",
                       pages.empty() ? 0 : pages.front());
    platform::TraceHex("forms: forms parsed while setup runs, page count ", pages.size());
  }
  FinishTableRefresh();
  GrowCachesForNewVariables(variablesBefore);
  for (EFI_HII_HANDLE handle : change.added)
    for (uint32_t id : PagesOfHandle(handle))
      if (const SETUP_PAGE_RECORD* page = GetPage(id))
        CopyPageDefaultsToCaches(*page, variablesBefore);
  platform::TraceHex("forms: package changes drained, pages ", PageCount());
  if (gListener.Get() != nullptr) gListener.Get()(change);
  return first;
}

}  // namespace forms
