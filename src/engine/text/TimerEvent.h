// Timer events as the engine creates them, and closing an event held in a variable.
#pragma once

#include "platform/uefi/SystemTable.h"

// A timer event (notify-signal when `notify` is given), armed with `type` (periodic or
// relative) and `trigger` in 100 ns units. When arming fails the event is closed and *event
// cleared, and the failure returned.
EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context,
                            EFI_TIMER_DELAY type, uint64_t trigger, EFI_TPL tpl);
// Closes the event *event holds, if any, and clears it; a null pointer is accepted.
void CloseEventAndClear(EFI_EVENT* event);
