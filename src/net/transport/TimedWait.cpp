#include "net/transport/TimedWait.h"

#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"

namespace net {

volatile uint8_t NetTimeoutFlag = 0;

void EFIAPI NET_TimeoutNotify(EFI_EVENT /*event*/, void* /*context*/) { NetTimeoutFlag = 1; }

EFI_STATUS StartWaitTimer(EFI_EVENT* timer) {
  // A flag left by an earlier wait that ended the other way must not end this one at once.
  NetTimeoutFlag = 0;
  EFI_STATUS status = platform::BootServices().CreateEvent(
      EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, NET_TimeoutNotify, nullptr, timer);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Create Time Event fail = %r\n", status);
    return status;
  }
  status = platform::BootServices().SetTimer(*timer, TimerRelative, kNetWaitTimeout);
  if (EFI_ERROR(status)) {
    platform::BootServices().CloseEvent(*timer);
    return status;
  }
  return EFI_SUCCESS;
}

void StopWaitTimer(EFI_EVENT timer) {
  platform::BootServices().SetTimer(timer, TimerCancel, 0);
  platform::BootServices().CloseEvent(timer);
  NetTimeoutFlag = 0;
}

}  // namespace net
