#include <array>

#include "engine/console/ConsoleScreen.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostState.h"
#include "engine/text/TimerEvent.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/GraphicsOutput.h"

namespace {

constexpr EFI_GUID POINTER_INTERFACE_GUID = {
    0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

// Where an arrived interface is also kept.
enum class Store : uint8_t { None, GraphicsOutput };

struct ConsoleRecord {
  uint32_t bit;
  const EFI_GUID* guid;
  bool needsDevicePath;
  Store store;
};

constexpr std::array<ConsoleRecord, 5> kConsoleRecords = {{
    {CONSOLE_BIT_GRAPHICS, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, true, Store::GraphicsOutput},
    {CONSOLE_BIT_CONTROL, &CONSOLE_CONTROL_PROTOCOL_GUID, false, Store::None},
    {CONSOLE_BIT_TEXT_INPUT, &EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, false, Store::None},
    {CONSOLE_BIT_TEXT_OUTPUT, &EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL_GUID, false, Store::None},
    {CONSOLE_BIT_POINTER, &POINTER_INTERFACE_GUID, false, Store::None},
}};

constexpr uint32_t kSignOnConsoles =
    CONSOLE_BIT_GRAPHICS | CONSOLE_BIT_CONTROL | CONSOLE_BIT_TEXT_OUTPUT;

// What each record found, beside the constant record.
struct ArrivedConsole {
  EFI_HANDLE handle = nullptr;
  EFI_EVENT event = nullptr;
  void* registration = nullptr;
  void* interface = nullptr;
};

struct ConsoleState {
  std::array<ArrivedConsole, kConsoleRecords.size()> arrived{};
  uint32_t bits = 0;
  EFI_EVENT graphicsRefresh = nullptr;
  void* graphicsRegistration = nullptr;
};
platform::PerBinding<ConsoleState> gConsoles;

bool HasDevicePath(EFI_HANDLE handle) {
  return platform::HandleProtocol<void>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID) != nullptr;
}

// The next newly arrived handle of the record that qualifies, or null.
EFI_HANDLE NextArrivedHandle(const ConsoleRecord& record, const ArrivedConsole& arrived) {
  while (true) {
    EFI_HANDLE handle = nullptr;
    UINTN size = sizeof(handle);
    if (EFI_ERROR(platform::BootServices().LocateHandle(ByRegisterNotify, nullptr,
                                                        arrived.registration, &size, &handle)))
      return nullptr;
    if (!record.needsDevicePath || HasDevicePath(handle)) return handle;
  }
}

bool ConsoleInputExists() {
  return (gConsoles->bits & CONSOLE_BIT_TEXT_INPUT) != 0 &&
         platform::SystemTable().ConIn != nullptr;
}

void EFIAPI OnConsoleArrived(EFI_EVENT /*event*/, void* context) {
  if (gPostPhase > POST_PHASE_HOT_KEY_WAIT) return;
  size_t index = static_cast<const ConsoleRecord*>(context) - kConsoleRecords.data();
  const ConsoleRecord& record = kConsoleRecords[index];
  ArrivedConsole& arrived = gConsoles->arrived[index];
  EFI_HANDLE handle = NextArrivedHandle(record, arrived);
  if (handle == nullptr) return;

  arrived.handle = handle;
  arrived.interface = platform::HandleProtocol<void>(handle, *record.guid);
  if (record.store == Store::GraphicsOutput)
    PostScreenState().graphicsOutput =
        static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(arrived.interface);
  // The system table's console handles are the platform's: the engine reads the console input
  // where the platform put it and changes nothing there.
  if ((gConsoles->bits & record.bit) != 0) return;
  gConsoles->bits |= record.bit;

  if ((gConsoles->bits & kSignOnConsoles) != kSignOnConsoles) return;
  if (!SignOnDone()) ShowSignOnScreen();
  if ((gConsoles->bits & kSignOnConsoles) == kSignOnConsoles && ConsoleInputExists() &&
      !PostLogoScreenDone())
    ShowPostLogoScreen();
}

EFI_STATUS WatchFor(const EFI_GUID& guid, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event,
                    void** registration) {
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  EFI_STATUS status = boot.CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, event);
  if (EFI_ERROR(status)) return status;
  status = boot.RegisterProtocolNotify(&guid, *event, registration);
  if (EFI_ERROR(status)) return status;
  // Interfaces that are already there are handled at once.
  return boot.SignalEvent(*event);
}

}  // namespace

uint32_t ConsoleBits() { return gConsoles->bits; }

CONSOLE_CONTROL_PROTOCOL* ConsoleControl() {
  return static_cast<CONSOLE_CONTROL_PROTOCOL*>(gConsoles->arrived[1].interface);
}

void* ConsolePointer() { return gConsoles->arrived[4].interface; }

EFI_STATUS RegisterConsoleNotifications() {
  ConsoleState& state = gConsoles.Get();
  for (size_t i = 0; i < kConsoleRecords.size(); ++i) {
    ArrivedConsole& arrived = state.arrived[i];
    // The record itself is the context: the notification finds its entry by it.
    void* context = const_cast<ConsoleRecord*>(&kConsoleRecords[i]);
    WatchFor(*kConsoleRecords[i].guid, OnConsoleArrived, context, &arrived.event,
             &arrived.registration);
  }
  EFI_STATUS status = WatchFor(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, RefreshGraphicsOutput, nullptr,
                               &state.graphicsRefresh, &state.graphicsRegistration);
  // A failed entry unloads the driver: no notification may be left to call into it.
  if (EFI_ERROR(status)) {
    for (ArrivedConsole& arrived : state.arrived) CloseEventAndClear(&arrived.event);
    CloseEventAndClear(&state.graphicsRefresh);
  }
  return status;
}

void EFIAPI RefreshGraphicsOutput(EFI_EVENT /*event*/, void* /*context*/) {
  PostScreenState().graphicsOutput = nullptr;
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  EFI_BOOT_SERVICES& boot = platform::BootServices();
  if (EFI_ERROR(boot.LocateHandleBuffer(ByProtocol, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, nullptr,
                                        &count, &handles)))
    return;
  for (UINTN i = 0; i < count; ++i) {
    if (!HasDevicePath(handles[i])) continue;
    PostScreenState().graphicsOutput = platform::HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(
        handles[i], EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  }
  boot.FreePool(static_cast<void*>(handles));
}
