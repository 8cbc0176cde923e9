#include "engine/boot/ShellWatch.h"

#include "engine/console/ConsoleScreen.h"
#include "engine/post/BootLogoTable.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/uefi/Console.h"

namespace {

constexpr EFI_GUID kEfiShellInterfaceGuid = {
    0x47C7B223, 0xC42A, 0x11D2, {0x8E, 0x57, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
constexpr EFI_GUID kEfiShellProtocolGuid = {
    0x6302D008, 0x7F9B, 0x4F30, {0x87, 0xAC, 0x60, 0xC9, 0xFE, 0xF5, 0xDA, 0x4E}};
constexpr UINTN kShellTextMode = 3;

// Plain event values: when the firmware is bound anew they belonged to the old one and are
// forgotten, not closed.
struct ShellWatchers {
  EFI_EVENT legacyShell = nullptr;
  EFI_EVENT shell = nullptr;
  void* legacyRegistration = nullptr;
  void* shellRegistration = nullptr;
};
platform::PerBinding<ShellWatchers> gWatchers;

void Close(EFI_EVENT& event) {
  if (event != nullptr) platform::BootServices().CloseEvent(event);
  event = nullptr;
}

void EFIAPI OnShellStarted(EFI_EVENT, void*) {
  MarkBootLogoRemoved();
  ClearGraphicsScreen();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  CloseShellWatchers();
  if (console == nullptr) return;
  console->ClearScreen(console);
  console->EnableCursor(console, true);
  console->SetMode(console, kShellTextMode);
}

EFI_EVENT Watch(const EFI_GUID& guid, void** registration) {
  EFI_EVENT event = nullptr;
  if (EFI_ERROR(platform::BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
                                                     OnShellStarted, nullptr, &event)))
    return nullptr;
  if (EFI_ERROR(platform::BootServices().RegisterProtocolNotify(&guid, event, registration)))
    Close(event);
  return event;
}

}  // namespace

void WatchForShellStart() {
  ShellWatchers& watchers = gWatchers.Get();
  CloseShellWatchers();
  watchers.legacyShell = Watch(kEfiShellInterfaceGuid, &watchers.legacyRegistration);
  watchers.shell = Watch(kEfiShellProtocolGuid, &watchers.shellRegistration);
}

void CloseShellWatchers() {
  ShellWatchers& watchers = gWatchers.Get();
  Close(watchers.legacyShell);
  Close(watchers.shell);
}
