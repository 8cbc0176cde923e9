#include "tui/frames/TextSetupLoop.h"

#include <algorithm>

#include "engine/post/TextScreenInfo.h"
#include "engine/text/TextScreen.h"
#include "forms/callbacks/RefreshEvents.h"
#include "forms/records/FormTables.h"
#include "tui/frames/TuiScreen.h"

namespace {

// The screen behind and between the frames.
constexpr uint8_t kBackground = 0x10;

void ClearToBackground() {
  static char16_t blank[kScreenCells];
  const uint64_t columns = std::min<uint64_t>(TextColumns(), kScreenCells - 1);
  for (uint64_t i = 0; i < columns; ++i) blank[i] = u' ';
  blank[columns] = u'\0';
  for (uint64_t row = 0; row < TextRows(); ++row) DrawString(0, row, blank, kBackground);
  if (TextRows() != 0) MarkRowsDirty(0, TextRows() - 1);
}

// The whole screen is drawn again, background first, so that nothing a closed dialog left
// between the frames stays; only the cells that changed reach the console. While a control's
// popup is open, the page under it is left as it is.
void DrawCurrentPage(TUI_SCREEN* screen) {
  TUI_PAGE* page = CurrentPageObject();
  if (screen->redrawRequested != 0 || !HasOpenControlPopup(page)) ClearToBackground();
  if (page != nullptr) page->object.methods->Draw(&page->object);
  screen->redrawRequested = 0;
  FlushScreenBuffer();
}

// A driver's refresh event may change a value of the page on screen between two keys.
void OnPageRefreshed(uint16_t pageId) {
  TUI_SCREEN* screen = TextScreen();
  if (screen != nullptr && screen->currentPage == pageId) screen->redrawRequested = 1;
}

}  // namespace

uint32_t FirstTextPage() {
  for (uint32_t i = 1; i < forms::PageCount(); ++i) {
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(i);
    if (page != nullptr && page->hiiHandle != nullptr && page->parentPageId == forms::kRootPageId &&
        (page->flags & forms::SETUP_PAGE_NESTED) == 0 && PageObjectAt(i) != nullptr) {
      return i;
    }
  }
  return forms::kRootPageId;
}

EFI_STATUS RunTextScreen(void (*afterTurn)(uint32_t page), uint32_t firstPage) {
  TUI_OBJECT* object = nullptr;
  EFI_STATUS status = TuiScreenCreate(&object);
  if (EFI_ERROR(status)) return status;
  auto* screen = reinterpret_cast<TUI_SCREEN*>(object);
  TextScreen() = screen;
  status = object->methods->Init(object, nullptr);
  if (!EFI_ERROR(status)) {
    screen->currentPage = firstPage != kFirstTextPage && PageObjectAt(firstPage) != nullptr
                              ? firstPage
                              : FirstTextPage();
    screen->redrawRequested = 1;
    forms::SetRefreshedPageListener(OnPageRefreshed);
    TUI_INPUT_EVENT* event = screen->inputEvent;
    // The page is drawn again after a key, and after a tick that a control took to refresh.
    bool drawDue = true;
    while (screen->exitRequested == 0) {
      event->methods->ClearAction(event);
      if (drawDue || screen->redrawRequested != 0) {
        DrawCurrentPage(screen);
        if (afterTurn != nullptr) afterTurn(screen->currentPage);
      }
      drawDue = false;
      if (event->methods->GetAction(event) != EFI_SUCCESS) continue;
      const bool tick = event->actionType == INPUT_ACTION_TICK;
      TUI_PAGE* page = CurrentPageObject();
      EFI_STATUS handled = EFI_UNSUPPORTED;
      if (page != nullptr) handled = page->object.methods->HandleInput(&page->object, event);
      if (handled != EFI_SUCCESS) handled = object->methods->HandleInput(object, event);
      drawDue = !tick || handled == EFI_SUCCESS;
    }
  }
  forms::SetRefreshedPageListener(nullptr);
  object->methods->Destroy(object, 1);
  TextScreen() = nullptr;
  return status;
}
