#include "engine/entry/BootTimer.h"

#include "engine/text/TimerEvent.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"

namespace {

platform::PerBinding<EFI_EVENT> gBootTimer;

}  // namespace

EFI_EVENT& BootTimer() { return gBootTimer.Get(); }

void StopBootTimer() {
  EFI_EVENT& timer = BootTimer();
  if (timer == nullptr) return;
  platform::BootServices().SetTimer(timer, TimerCancel, 0);
  CloseEventAndClear(&timer);
}
