// Drivers that publish, extend or remove forms while setup runs. The HII database's notification
// only queues the change; the screens drain the queue between two user actions, and the tables
// and caches are brought up to date there.
#pragma once

#include <vector>

#include "platform/uefi/Hii.h"

namespace forms {

// Registers the notifications of new, added and removed forms packages once.
EFI_STATUS RegisterPackageNotifications();

// The notification function: queues the change. OUT_OF_RESOURCES when it cannot be queued.
EFI_STATUS EFIAPI OnFormPackageNotify(uint8_t packageType, const EFI_GUID* packageGuid,
                                      const EFI_HII_PACKAGE_HEADER* package, EFI_HII_HANDLE handle,
                                      EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

bool PackageChangesPending();
// Forgets every queued change.
void DiscardPendingPackages();

// What a drain does for one handle, after the handle's changes were folded into one.
enum class PACKAGE_CHANGE { Parse, Remove };
struct PendingHandle {
  EFI_HII_HANDLE handle;
  PACKAGE_CHANGE change;
};
// Folds the queue per handle, oldest first: a handle the tables do not know that was published
// and removed again before the drain drops out; a known handle that was removed is removed;
// anything else is parsed as the database holds it at the drain. The queue is emptied.
std::vector<PendingHandle> TakePendingHandles();

// Brings the tables up to date with the queued changes: the form sets are parsed again, every
// variable keeps its edited value under its new index, new variables are read from storage (and
// taken as their own default), and DynamicPageCount is stored. SUCCESS with nothing to do.
EFI_STATUS DrainPendingPackages();

}  // namespace forms
