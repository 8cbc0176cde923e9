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

// What a drain changed, for the screens to bring their pages up to date with.
struct FORM_TABLE_CHANGE {
  std::vector<EFI_HII_HANDLE> removed;  // handles whose pages left the tables (or were replaced)
  std::vector<EFI_HII_HANDLE> added;    // handles whose pages were parsed into the tables
  // The control area the readers knew before the drain: a control keeps its offset, so a
  // record pointer from there is found again at the same offset of the live area.
  uintptr_t previousControls = 0;
  size_t previousControlsSize = 0;
};
using FormTableListener = void (*)(const FORM_TABLE_CHANGE& change);
// The screens' listener, told after every drain that changed the tables.
void SetFormTableListener(FormTableListener listener);

// Brings the tables up to date with the queued changes, handle by handle: a removed handle's
// pages leave the tables, a new one's are added after the others, and a changed one is parsed
// again, its forms keeping their page ids where their controls still match. Every other page,
// control and variable keeps its id, offset and index, and edited values stay; new variables are
// read from storage into the caches. Left alone while a driver's routing call runs. The first
// failure is returned; SUCCESS with nothing to do.
EFI_STATUS DrainPendingPackages();

}  // namespace forms
