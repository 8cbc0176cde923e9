#include "engine/console/TextPostScreen.h"

#include "engine/console/ConsoleScreen.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/PostScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/uefi/Console.h"

namespace {

constexpr uint64_t kFallbackRows = 24;
constexpr uint64_t kFallbackColumns = 80;

// The console is blank afterwards, whatever the flushed copy said it showed.
void HideCursorAndClear(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  console->EnableCursor(console, false);
  console->SetAttribute(console, kAttributeReset);
  console->ClearScreen(console);
  MarkConsoleCleared();
}

}  // namespace

// The console in text mode at the engine's geometry, the POST message area shown from the top
// row (no small logo is drawn above it).
void SetUpTextPostScreen() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console == nullptr) return;
  if (gPostPhase <= POST_PHASE_FRONT_END) gPostPhase = POST_PHASE_TEXT_SETUP;
  if (CONSOLE_CONTROL_PROTOCOL* control = ConsoleControl())
    control->SetMode(control, ConsoleControlScreenText);
  UINTN columns = 0;
  UINTN rows = 0;
  if (console->Mode == nullptr ||
      EFI_ERROR(
          console->QueryMode(console, static_cast<UINTN>(console->Mode->Mode), &columns, &rows))) {
    TextRows() = kFallbackRows;
    TextColumns() = kFallbackColumns;
  } else if (columns > TextColumns() && rows > TextRows()) {
    SetConsoleTextMode();
  }
  HideCursorAndClear(console);
  if (gPostPhase == POST_PHASE_BOOT_MENU || gPostPhase == POST_PHASE_BOOTING) {
    MarkBootLogoRemoved();
    return;
  }
  HideCursorAndClear(console);
  ShowPostMessageArea(0);
  RunHook(HOOK_TEXT_POST_SCREEN_SHOWN, nullptr);
}
