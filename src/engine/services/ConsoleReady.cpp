#include "engine/services/ConsoleReady.h"

#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/uefi/Console.h"

namespace {

constexpr EFI_GUID kConsoleReadyGroup = {
    0x1BB13967, 0x8B24, 0x411B, {0x98, 0x28, 0x18, 0xD2, 0x85, 0xA9, 0xCC, 0x4D}};

struct ConsoleReady {
  bool signalled = false;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
};
platform::PerBinding<ConsoleReady> gConsoleReady;

void EFIAPI IgnoreEvent(EFI_EVENT, void*) {}

void SignalConsoleReadyGroup() {
  EFI_EVENT event = nullptr;
  if (EFI_ERROR(platform::BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreEvent,
                                                       nullptr, &kConsoleReadyGroup, &event)))
    return;
  platform::BootServices().SignalEvent(event);
  platform::BootServices().CloseEvent(event);
}

void EFIAPI SignalConsoleReadyNotify(EFI_EVENT, void*) {
  ConsoleReady& ready = gConsoleReady.Get();
  if (ready.signalled || platform::SystemTable().ConIn == nullptr) return;
  ready.signalled = true;
  SignalConsoleReadyGroup();
}

}  // namespace

void SignalConsoleReady() {
  ConsoleReady& ready = gConsoleReady.Get();
  if (platform::SystemTable().ConIn != nullptr) {
    if (!ready.signalled) {
      ready.signalled = true;
      SignalConsoleReadyGroup();
    }
    return;
  }
  if (ready.event != nullptr) return;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  if (!EFI_ERROR(boot.CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SignalConsoleReadyNotify,
                                  nullptr, &ready.event)))
    boot.RegisterProtocolNotify(&EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, ready.event,
                                &ready.registration);
}
