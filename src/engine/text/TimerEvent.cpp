/*
 * Creates and arms a timer event in one step, and closes events through the variable that holds
 * them.
 */
#include "engine/text/TimerEvent.h"

#include "platform/Firmware.h"

EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context,
                            EFI_TIMER_DELAY type, uint64_t trigger, EFI_TPL tpl) {
  if (event == nullptr) return EFI_INVALID_PARAMETER;
  uint32_t kind = notify != nullptr ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_STATUS status = boot.CreateEvent(kind, tpl, notify, context, event);
  if (EFI_ERROR(status)) return status;
  status = boot.SetTimer(*event, type, trigger);
  // The event already exists here, so it is closed before the SetTimer error is returned; the
  // caller then holds no unarmed event.
  if (EFI_ERROR(status)) CloseEventAndClear(event);
  return status;
}

void CloseEventAndClear(EFI_EVENT* event) {
  if (event == nullptr || *event == nullptr) return;
  platform::BootServices().CloseEvent(*event);
  *event = nullptr;
}
