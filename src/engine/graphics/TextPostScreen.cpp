#include "engine/graphics/TextPostScreen.h"

#include "engine/console/ConsoleScreen.h"
#include "engine/firmware_volume/ReadFvRawSection.h"
#include "engine/graphics/GraphicsModes.h"
#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/LogoImage.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/PostScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/text/PostMessageArea.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/uefi/Console.h"
#include "platform/uefi/ConsoleControl.h"
#include "platform/uefi/FirmwareVolume.h"

namespace {

inline constexpr uint64_t kFallbackRows = 24;
inline constexpr uint64_t kFallbackColumns = 80;
inline constexpr UINTN kPostAttribute = 0x07;

void PrepareConsole(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console) {
  if (CONSOLE_CONTROL_PROTOCOL* control = ConsoleControl())
    control->SetMode(control, CONSOLE_CONTROL_SCREEN_TEXT);
  UINTN columns = 0, rows = 0;
  if (console->Mode == nullptr ||
      EFI_ERROR(console->QueryMode(console, console->Mode->Mode, &columns, &rows))) {
    TextRows() = kFallbackRows;
    TextColumns() = kFallbackColumns;
  } else if (columns > TextColumns() && rows > TextRows()) {
    SetConsoleTextMode();
  }
  console->EnableCursor(console, false);
  console->SetAttribute(console, kPostAttribute);
  console->ClearScreen(console);
  MarkConsoleCleared();  // the console is blank, whatever the flushed copy says it shows
}

// Draws the small logo at the top-left corner of the text area; gives the text rows it covers.
uint64_t DrawSmallLogo(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  UINTN count = 0;
  EFI_HANDLE* volumes = nullptr;
  platform::BootServices().LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID,
                                              nullptr, &count, &volumes);
  platform::PoolPtr<uint8_t> logo;
  UINTN size = 0;
  if (EFI_ERROR(engine::ReadFvRawSection(SMALL_LOGO_FILE_GUID, logo, size, count,
                                         platform::AdoptPool(volumes))))
    return 0;
  uint64_t screenWidth = 0, screenHeight = 0;
  GetGraphicsResolution(gop, &screenWidth, &screenHeight);
  auto x =
      (static_cast<int64_t>(screenWidth) - static_cast<int64_t>(TextColumns() * kCellWidth)) / 2;
  auto y =
      (static_cast<int64_t>(screenHeight) - static_cast<int64_t>(TextRows() * kCellHeight)) / 2;
  uint64_t width = 0, height = 0;
  if (EFI_ERROR(DrawImage(logo.get(), size, PlacementUpperLeft, x, y, false, &width, &height)))
    return 0;
  return (height + kCellHeight - 1) / kCellHeight;
}

}  // namespace

void SetUpTextPostScreen() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console == nullptr) return;
  if (gPostPhase <= POST_PHASE_FRONT_END) gPostPhase = POST_PHASE_TEXT_SETUP;
  PrepareConsole(console);
  if (gPostPhase >= POST_PHASE_BOOT_MENU) {
    MarkBootLogoRemoved();
    return;
  }
  // The console is cleared before the small logo is drawn: a console that draws its text on the
  // graphics screen clears that too, and would take the logo with it.
  console->EnableCursor(console, false);
  console->ClearScreen(console);
  MarkConsoleCleared();
  uint64_t logoRows = 0;
  if (EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput(); gop != nullptr) {
    logoRows = DrawSmallLogo(gop);
    MarkBootLogoRemoved();
  }
  ShowPostMessageArea(logoRows);
  RunHook(HOOK_TEXT_POST_SCREEN_SHOWN, [] {});
}
