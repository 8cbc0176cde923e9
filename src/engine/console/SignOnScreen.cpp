#include "engine/console/ConsoleScreen.h"
#include "engine/graphics/GraphicsScreen.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/graphics/QuietBootSetting.h"
#include "engine/graphics/TextPostScreen.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/HotKeyList.h"
#include "engine/post/PostHotKeys.h"
#include "engine/post/PostLogo.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostState.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/security/Passwords.h"
#include "engine/setupdata/ProgressBarState.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/uefi/Console.h"

namespace {

// Polls the POST hot keys every half second.
constexpr uint64_t kPostKeyPeriod = 5'000'000;  // 100 ns units
constexpr uint64_t kFallbackRows = 24;
constexpr uint64_t kFallbackColumns = 80;

struct SignOnState {
  bool signOnDone = false;
  bool postLogoScreenDone = false;
  CONSOLE_CONTROL_PROTOCOL* signOnMarker = nullptr;
  EFI_EVENT postKeyTimer = nullptr;
};
platform::PerBinding<SignOnState> gSignOn;

void EFIAPI PollPostHotKeysNow(EFI_EVENT /*event*/, void* /*context*/) {
  RunHookWithArgs(HOOK_POLL_HOT_KEYS, PollPostHotKeys, nullptr, 0);
}

// Fits the text geometry to the console's current mode.
void FitTextGeometry(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console, bool logoShown) {
  UINTN columns = 0;
  UINTN rows = 0;
  if (console->Mode == nullptr ||
      EFI_ERROR(
          console->QueryMode(console, static_cast<UINTN>(console->Mode->Mode), &columns, &rows))) {
    TextRows() = kFallbackRows;
    TextColumns() = kFallbackColumns;
    return;
  }
  if (columns < TextColumns() && rows < TextRows()) {
    RepackScreenRows(columns);
    TextColumns() = columns;
    TextRows() = rows;
  } else if (columns > TextColumns() && rows > TextRows() && !logoShown) {
    SetConsoleTextMode();
  }
}

void ShowFullScreenLogo() {
  gPostPhase = POST_PHASE_LOGO_SHOWN;
  if (CONSOLE_CONTROL_PROTOCOL* control = ConsoleControl())
    control->SetMode(control, CONSOLE_CONTROL_SCREEN_GRAPHICS);
  RunHook(HOOK_DRAW_POST_LOGO, DrawPostLogo);
  if (engine::PROGRESS_BAR_STATE* bar = engine::gProgressBarState.get()) {
    bar->shownOnLogo = 1;
    if (bar->started != 0) EnginePostScreen().StepProgressBar();
  }
}

}  // namespace

bool SignOnDone() { return gSignOn->signOnDone; }
bool PostLogoScreenDone() { return gSignOn->postLogoScreenDone; }
EFI_EVENT& PostKeyTimer() { return gSignOn->postKeyTimer; }

void ShowSignOnScreen() {
  SignOnState& state = gSignOn.Get();
  state.signOnDone = true;
  state.signOnMarker = ConsoleControl();
  gLogoShown = ReadQuietBootSetting().value_or(0) != 0;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console != nullptr) FitTextGeometry(console, gLogoShown);
  if (PostScreenState().graphicsOutput != nullptr && gLogoShown) ShowFullScreenLogo();
  if (console == nullptr) return;
  if (!gLogoShown || PostScreenState().graphicsOutput == nullptr) {
    ClearGraphicsScreen();
    MarkBootLogoRemoved();
    SetUpTextPostScreen();
  }
  RunHook(HOOK_SIGN_ON_FINISHED, nullptr);
}

void ShowPostLogoScreen() {
  SignOnState& state = gSignOn.Get();
  state.postLogoScreenDone = true;
  BuildKeyOptionList();
  // A password prompt draws over the logo; the logo comes back once it is answered.
  uint64_t width = 0;
  uint64_t height = 0;
  platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> screen = SaveGraphicsScreen(&width, &height);
  if (RunBootPasswordHook(BootPasswordCheck) != 0)
    RestoreGraphicsScreen(std::move(screen), width, height);
  if (state.postKeyTimer == nullptr &&
      !EFI_ERROR(CreateTimerEvent(&state.postKeyTimer, PollPostHotKeysNow, nullptr, TimerPeriodic,
                                  kPostKeyPeriod, TPL_CALLBACK)))
    platform::BootServices().SignalEvent(state.postKeyTimer);
}

EFI_STATUS SetConsoleTextMode() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = platform::SystemTable().ConOut;
  if (console == nullptr) return EFI_NOT_READY;
  console->Reset(console, false);
  int32_t modes = console->Mode != nullptr ? console->Mode->MaxMode : 0;
  for (int32_t mode = 0; mode < modes; ++mode) {
    UINTN columns = 0;
    UINTN rows = 0;
    if (EFI_ERROR(console->QueryMode(console, static_cast<UINTN>(mode), &columns, &rows)) ||
        columns != TextColumns() || rows != TextRows())
      continue;
    if (!EFI_ERROR(console->SetMode(console, static_cast<UINTN>(mode)))) return EFI_SUCCESS;
    break;
  }
  TextRows() = kFallbackRows;
  TextColumns() = kFallbackColumns;
  return console->SetMode(console, 0);
}

void ClearGraphicsScreen() {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = PostScreenState().graphicsOutput;
  if (graphics == nullptr || graphics->Mode == nullptr || graphics->Mode->Info == nullptr) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black = {0, 0, 0, 0};
  graphics->Blt(graphics, &black, EfiBltVideoFill, 0, 0, 0, 0,
                graphics->Mode->Info->HorizontalResolution,
                graphics->Mode->Info->VerticalResolution, 0);
}
