// The engine's POST screen services. Every dialog is first offered to the POST screen override
// when another driver installed one.
#include "engine/post/PostScreen.h"

#include <algorithm>

#include "engine/console/ConsoleScreen.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/graphics/ProgressBar.h"
#include "engine/graphics/TextPostScreen.h"
#include "engine/hii/HiiProtocols.h"
#include "engine/post/BootLogoTable.h"
#include "engine/post/PostDialogs.h"
#include "engine/post/PostScreenOverride.h"
#include "engine/post/PostState.h"
#include "engine/post/PostToBoot.h"
#include "engine/post/TextAsImage.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/setupdata/ProgressBarState.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"

uint32_t gPostPhase = POST_PHASE_NOT_STARTED;

namespace {

// PrintPostText continues at the cursor; it takes this mode only.
constexpr uint64_t kPrintTextMode = 1;

bool HasConsole() { return platform::SystemTable().ConOut != nullptr; }

// The override when it is present and has been handed the engine's data, else null.
POST_SCREEN_OVERRIDE_PROTOCOL* Override() {
  return EFI_ERROR(LocatePostScreenOverride()) ? nullptr : PostScreenOverride();
}

const POST_DIALOGS* gDialogs = nullptr;

// The engine's own dialog for a service, or null when none was handed in.
template <typename F>
F Dialog(F POST_DIALOGS::* slot) {
  return gDialogs == nullptr ? nullptr : gDialogs->*slot;
}

EFI_STATUS EFIAPI PrintPostLine(const char16_t* text) {
  if (!PostScreenState().postOutput) return EFI_UNSUPPORTED;
  if (!HasConsole()) return EFI_NOT_READY;
  return PrintPostMessage(text, POST_MESSAGE_LINE);
}

EFI_STATUS EFIAPI PrintPostText(const char16_t* text, uint64_t mode) {
  if (!PostScreenState().postOutput || mode != kPrintTextMode) return EFI_UNSUPPORTED;
  if (!HasConsole()) return EFI_NOT_READY;
  return PrintPostMessage(text, POST_MESSAGE_CONTINUE);
}

EFI_STATUS EFIAPI DrawTextAsImage(const char16_t* text, uint64_t x, uint64_t y, uint32_t placement,
                                  uint32_t foreground, uint32_t background) {
  if (!HasConsole()) return EFI_NOT_READY;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = PostScreenState().graphicsOutput;
  if (EFI_ERROR(LocateHiiProtocols()) || graphics == nullptr || graphics->Mode == nullptr ||
      !gLogoShown)
    return EFI_UNSUPPORTED;
  return RenderTextImage(text, x, y, placement, foreground, background);
}

EFI_STATUS EFIAPI ShowMessageDialog(const char16_t* title, const char16_t* text, uint8_t boxType,
                                    uint8_t* pressed) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* override = Override())
    return override->ShowMessageDialog(title, text, boxType, pressed);
  auto dialog = Dialog(&POST_DIALOGS::message);
  return dialog == nullptr ? EFI_UNSUPPORTED : dialog(title, text, boxType, pressed);
}

EFI_STATUS EFIAPI LeaveLogoScreen() {
  if (!PostScreenState().postOutput || !gLogoShown) return EFI_UNSUPPORTED;
  RefreshGraphicsOutput(nullptr, nullptr);
  if (PostScreenState().graphicsOutput == nullptr) return EFI_UNSUPPORTED;
  gLogoShown = false;
  ClearGraphicsScreen();
  MarkBootLogoRemoved();
  MarkRowsDirty(0, TextRows() - 1);
  FlushScreenBuffer();
  SetUpTextPostScreen();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MoveCursor(uint64_t column, uint64_t row) {
  if (column >= TextColumns() || row >= TextRows()) return EFI_UNSUPPORTED;
  PostArea().cursorColumn = column;
  PostArea().cursorRow = row;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadCursor(uint64_t* column, uint64_t* row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  const POST_MESSAGE_AREA& area = PostArea();
  *column = TextColumns() == 0 ? 0 : std::min(area.cursorColumn, TextColumns() - 1);
  *row = TextRows() == 0 ? 0 : std::min(area.cursorRow, TextRows() - 1);
  return EFI_SUCCESS;
}

// The bar's colours: a black background and a grey frame and fill.
EFI_GRAPHICS_OUTPUT_BLT_PIXEL gBarBackground = {0, 0, 0, 0};
EFI_GRAPHICS_OUTPUT_BLT_PIXEL gBarGrey = {0xC0, 0xC0, 0xC0, 0};

EFI_STATUS EFIAPI StartProgressBar(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                                   uint64_t steps) {
  if (auto* override = Override()) return override->StartProgressBar(x, y, width, height, steps);
  // A bar of no steps has no step width.
  if (steps == 0) return EFI_INVALID_PARAMETER;
  engine::PROGRESS_BAR_STATE* bar = engine::gProgressBarState.get();
  if (bar == nullptr) return EFI_NOT_READY;  // no setup data indexed
  bar->x = x;
  bar->y = y;
  bar->height = height;
  bar->background = &gBarBackground;
  bar->frame = &gBarGrey;
  bar->fill = &gBarGrey;
  bar->stepWidth = width / steps;
  bar->barWidth = steps * bar->stepWidth;
  bar->filledWidth = 0;
  bar->shownOnLogo = 0;
  bar->started = 1;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI StepProgressBar() {
  if (auto* override = Override()) return override->StepProgressBar();
  engine::PROGRESS_BAR_STATE* bar = engine::gProgressBarState.get();
  if (bar == nullptr || bar->started == 0) return EFI_UNSUPPORTED;
  DrawProgressStep();
  return EFI_SUCCESS;
}

uint32_t EFIAPI GetPostPhase() {
  if (OverrideOwnsPostPhase()) {
    if (auto* override = Override()) return override->GetPostPhase();
  }
  return gPostPhase;
}

EFI_STATUS EFIAPI ShowInfoDialog(const char16_t* title, const char16_t* text, uint64_t seconds,
                                 EFI_EVENT* closeEvent) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* override = Override())
    return override->ShowInfoDialog(title, text, seconds, closeEvent);
  auto dialog = Dialog(&POST_DIALOGS::info);
  return dialog == nullptr ? EFI_UNSUPPORTED : dialog(title, text, seconds, closeEvent);
}

EFI_STATUS EFIAPI SetTextColour(uint32_t attribute) {
  PostArea().textAttribute = static_cast<uint8_t>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowSelectionDialog(EFI_HII_HANDLE strings, uint16_t titleId, uint16_t helpId,
                                      POST_SELECTION_ITEM* items, uint16_t count,
                                      uint16_t* selection) {
  if (!HasConsole() || gPostPhase < POST_PHASE_HOT_KEY_WAIT) return EFI_NOT_READY;
  if (auto* override = Override())
    return override->ShowSelectionDialog(strings, titleId, helpId, items, count, selection);
  auto dialog = Dialog(&POST_DIALOGS::selection);
  return dialog == nullptr ? EFI_UNSUPPORTED
                           : dialog(strings, titleId, helpId, items, count, selection);
}

EFI_STATUS EFIAPI ShowMessageDialogEx(const char16_t* title, const char16_t* text,
                                      const char16_t* footer, uint32_t style, uint8_t type,
                                      const uint16_t* buttonIds, uint16_t buttonCount,
                                      const POST_DIALOG_KEY* keys, uint16_t keyCount,
                                      uint8_t* result, POST_DIALOG_KEY* key) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* override = Override())
    return override->ShowMessageDialogEx(title, text, footer, style, type, buttonIds, buttonCount,
                                         keys, keyCount, result, key);
  auto dialog = Dialog(&POST_DIALOGS::messageEx);
  return dialog == nullptr ? EFI_UNSUPPORTED
                           : dialog(title, text, footer, style, type, buttonIds, buttonCount, keys,
                                    keyCount, result, key);
}

EFI_STATUS EFIAPI ShowProgressDialog(uint8_t action, const char16_t* title, const char16_t* text,
                                     const char16_t* footer, uint8_t percent, void** dialog,
                                     POST_DIALOG_KEY* key) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* override = Override())
    return override->ShowProgressDialog(action, title, text, footer, percent, dialog, key);
  auto progress = Dialog(&POST_DIALOGS::progress);
  return progress == nullptr ? EFI_UNSUPPORTED
                             : progress(action, title, text, footer, percent, dialog, key);
}

EFI_STATUS EFIAPI GetTextColour(uint8_t* attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = PostArea().textAttribute;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ShowInputDialog(EFI_HII_HANDLE strings, uint16_t titleId,
                                  POST_INPUT_FIELD* fields, uint16_t count,
                                  PostInputFilter filter) {
  if (!HasConsole()) return EFI_NOT_READY;
  if (auto* override = Override())
    return override->ShowInputDialog(strings, titleId, fields, count, filter);
  auto dialog = Dialog(&POST_DIALOGS::input);
  return dialog == nullptr ? EFI_UNSUPPORTED : dialog(strings, titleId, fields, count, filter);
}

POST_SCREEN_PROTOCOL gPostScreen = {
    .RunPostToBoot = RunPostToBoot,
    .PrintPostLine = PrintPostLine,
    .PrintPostText = PrintPostText,
    .DrawTextAsImage = DrawTextAsImage,
    .ShowMessageDialog = ShowMessageDialog,
    .LeaveLogoScreen = LeaveLogoScreen,
    .MoveCursor = MoveCursor,
    .ReadCursor = ReadCursor,
    .StartProgressBar = StartProgressBar,
    .StepProgressBar = StepProgressBar,
    .GetPostPhase = GetPostPhase,
    .ShowInfoDialog = ShowInfoDialog,
    .SetTextColour = SetTextColour,
    .ShowSelectionDialog = ShowSelectionDialog,
    .ShowMessageDialogEx = ShowMessageDialogEx,
    .ShowProgressDialog = ShowProgressDialog,
    .GetTextColour = GetTextColour,
    .ShowInputDialog = ShowInputDialog,
};

}  // namespace

POST_SCREEN_PROTOCOL& EnginePostScreen() { return gPostScreen; }

void InstallPostDialogs(const POST_DIALOGS* dialogs) { gDialogs = dialogs; }
const POST_DIALOGS* InstalledPostDialogs() { return gDialogs; }
