// Questions that name an event group with a refresh-id opcode: each gets an event in that group,
// so that when a driver signals the group the question's value is read again from its storage
// and, for an interactive question, its driver is told as if the user had changed it.
#pragma once

#include <cstddef>

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace forms {

// Registers an event for every question of a bound page that has the refresh-id flag and none
// yet. The first failure to create an event is returned; the others are still tried.
EFI_STATUS RegisterRefreshEvents();
// Closes the events of the handle's questions (null: of every question), before their records
// leave the tables. An event that cannot be closed keeps its entry.
void CloseRefreshEvents(EFI_HII_HANDLE handle);
size_t RefreshEventCount();

// Told the page of a question whose refresh went through (its value read again and, for an
// interactive question, accepted by its driver), so that a screen showing the page draws it
// again. Null: nobody is told.
using RefreshedPageListener = void (*)(uint16_t pageId);
void SetRefreshedPageListener(RefreshedPageListener listener);

}  // namespace forms
