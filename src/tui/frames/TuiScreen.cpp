#include "tui/frames/TuiScreen.h"

#include <cstring>

#include "LumoStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/setupdata/SetupDataIndex.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/PageInfo.h"
#include "forms/conditions/QuestionChecks.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/parse/PendingPackages.h"
#include "forms/records/FormTables.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "tui/TuiMessageBox.h"
#include "tui/TuiWrappedText.h"
#include "tui/frames/PageHistory.h"
#include "tui/frames/PointerArray.h"
#include "tui/frames/TextFrameFill.h"
#include "tui/frames/TextSetupLoop.h"

namespace {

platform::PerBinding<TUI_SCREEN*> gTextScreen;
platform::PerBinding<uint32_t> gCurrentPageIndex;
platform::PerBinding<const TEXT_HOT_KEY_HANDLERS*> gHotKeyHandlers;

// The keyboard-layout keys that reach the screen alone and are swallowed there.
constexpr uint32_t kLayoutKeyCapsLock = 31;
constexpr uint32_t kLayoutKeyScrollLock = 103;
constexpr uint32_t kLayoutKeyNumLock = 85;
constexpr size_t kLayoutKeyOffset = 12;

constexpr uint64_t HotKey(uint16_t scanCode) { return scanCode; }

// The rows' handlers are the front end's, reached through the handler set it installs; the
// rows keep their place in the table, which both presentations walk.
const TUI_HOT_KEY_ROW kTextHotKeyTable[kTextHotKeyCount] = {
    {HotKey(0x0D), 0, 0},   // F3
    {HotKey(0x11), 1, 0},   // F7
    {HotKey(0x12), 2, 0},   // F8
    {HotKey(0x16), 3, 0},   // F12
    {HotKey(0x10), 4, 0},   // F6
    {HotKey(0x14), 5, 0},   // F10
    {HotKey(0x0C), 6, 1},   // F2
    {HotKey(0x0F), 7, 1},   // F5
    {HotKey(0x0B), 8, 1},   // F1
    {HotKey(0x17), 9, 0},   // Escape
    {HotKey(0x15), 10, 0},  // F11: taken and nothing done
};

EFI_STATUS DoNothing(void*, TUI_OBJECT*, void*) { return EFI_SUCCESS; }

// A hot key fires the front end's handler of its row, when there is one.
EFI_STATUS RunHotKeyHandler(void* context, TUI_OBJECT* sender, void* cookie) {
  const auto row = reinterpret_cast<uintptr_t>(cookie);
  const TEXT_HOT_KEY_HANDLERS* handlers = gHotKeyHandlers.Get();
  if (handlers == nullptr || row >= kTextHotKeyCount || handlers->handler[row] == nullptr)
    return EFI_SUCCESS;
  return handlers->handler[row](context, sender, nullptr);
}

const TUI_CLICK_AREA_ROW kTextClickAreaTable[kTextClickAreaCount] = {
    {1, 3, 65, 29, 0, 0},    // control list, 100 x 31
    {67, 3, 99, 14, 1, 1},   // item help, 100 x 31: does nothing
    {67, 16, 99, 29, 2, 1},  // key help, 100 x 31
    {1, 3, 52, 21, 0, 0},    // control list, 80 x 24
    {54, 3, 78, 11, 1, 1},   // item help, 80 x 24
    {54, 13, 78, 21, 2, 1},  // key help, 80 x 24
    {0, 0, 0, 0, 0, 0},      // end
};
const TUI_NOTIFY_FUNCTION kClickAreaHandlers[] = {OnControlAreaClicked, DoNothing,
                                                  OnKeyHelpClicked};

TUI_PAGE* AsPage(TUI_OBJECT* object) { return reinterpret_cast<TUI_PAGE*>(object); }
TUI_SCREEN* AsScreen(TUI_OBJECT* object) { return reinterpret_cast<TUI_SCREEN*>(object); }

// ---- Page -------------------------------------------------------------------------------------

EFI_STATUS PageInit(TUI_OBJECT* object, void* initRecord) {
  TUI_PAGE* page = AsPage(object);
  const auto* record = static_cast<const forms::SETUP_PAGE_RECORD*>(initRecord);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  std::memcpy(&page->header, record, sizeof(page->header));
  page->frames = AllocatePointerArray<TUI_FRAME>(kFramesPerPage);
  if (page->frames == nullptr) return EFI_OUT_OF_RESOURCES;
  page->frameCount = kFramesPerPage;
  EFI_STATUS status = EFI_SUCCESS;
  const TEXT_FRAME_LAYOUT* layout = TextFrameLayout();
  for (uint32_t i = 0; i < kFramesPerPage; ++i) {
    TUI_OBJECT* frame = nullptr;
    // A page with a frame missing would draw through an empty slot.
    if (EFI_ERROR(TuiFrameCreate(&frame))) return EFI_OUT_OF_RESOURCES;
    page->frames[i] = AsFrame(frame);
    page->frames[i]->pageId = record->pageId;
    frame->methods->Init(frame, const_cast<TEXT_FRAME_LAYOUT*>(&layout[i]));
    status = FillFrame(page->frames[i], layout[i].kind, record);
  }
  return status;
}

EFI_STATUS PageDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_PAGE* page = AsPage(object);
  for (uint32_t i = 0; i < page->hotKeyCount; ++i)
    page->hotKeys[i]->methods->Destroy(page->hotKeys[i], 1);
  FreePointerArray(page->hotKeys);
  page->hotKeys = nullptr;
  page->hotKeyCount = 0;
  for (uint32_t i = 0; page->frames != nullptr && i < page->frameCount; ++i) {
    if (page->frames[i] != nullptr)
      page->frames[i]->object.methods->Destroy(&page->frames[i]->object, 1);
  }
  FreePointerArray(page->frames);
  page->frames = nullptr;
  page->frameCount = 0;
  return TuiObjectDestroy(object, freeRecord);
}

EFI_STATUS DrawFrame(TUI_FRAME* frame) { return frame->object.methods->Draw(&frame->object); }

EFI_STATUS PageDraw(TUI_OBJECT* object) {
  TUI_PAGE* page = AsPage(object);
  TUI_FRAME* list = FrameOfKind(page, FRAME_KIND_CONTROLS);
  UpdateItemHelp(page);
  const EFI_HII_HANDLE own = OwnHiiHandle();
  const engine::SCREEN_STRINGS* screenStrings = engine::gSetupDataTables.screenStrings;
  if (page->header.screenTitle != 0) {
    SetFrameText(page, FRAME_KIND_TITLE, page->header.hiiHandle, page->header.screenTitle);
  } else if (screenStrings != nullptr) {
    SetFrameText(page, FRAME_KIND_TITLE, own, screenStrings->defaultTitle);
  }
  if (page->header.title != 0) {
    SetFrameText(page, FRAME_KIND_TAB_BAR, page->header.hiiHandle, page->header.title);
  } else if (screenStrings != nullptr) {
    SetFrameText(page, FRAME_KIND_TAB_BAR, own, screenStrings->defaultSecondLine);
  }
  SetFrameText(page, FRAME_KIND_KEY_HELP, own, strings::STR_TEXT_KEY_HELP);
  TUI_SCREEN* screen = TextScreen();
  if (screen != nullptr && screen->redrawRequested != 0 && screen->pageSwitch != PAGE_SWITCH_NONE)
    screen->pageSwitch = PAGE_SWITCH_NONE;
  if (list != nullptr && list->selectedIndex < list->controlCount &&
      list->controls[list->selectedIndex]->state == 1) {
    DrawFrame(list);
    return EFI_SUCCESS;
  }
  // A selection that moved while the list drew changes the help: draw the rest again.
  for (uint32_t i = 0; i < page->frameCount; ++i) {
    if (page->frames[i] == nullptr) continue;
    const uint32_t before = list != nullptr ? list->selectedIndex : kNoSelection;
    DrawFrame(page->frames[i]);
    if (page->frames[i] == list && list->selectedIndex != before) {
      UpdateItemHelp(page);
      i = 0;  // from the second frame on
    }
  }
  return EFI_SUCCESS;
}

bool IsEscape(TUI_INPUT_EVENT* event) {
  if (event->actionType == INPUT_ACTION_KEY)
    return MapKeyToAction(event->action.key, MapKeyByTable) == KEYCODE_ESCAPE;
  if (event->actionType == INPUT_ACTION_POINTER)
    return MapPointerToAction(&event->action.pointer, MapPointerByKind) == KEYCODE_ESCAPE;
  return false;
}

// Back from a page below another: to the page it was entered from, else to its parent, with
// the first selectable control selected on the way. A page whose values fail a check keeps the
// user on it; the check has shown its message.
void LeaveBackwards(TUI_PAGE* page) {
  if (forms::CheckInconsistentIf(page->header.pageId)) {
    ForgetConsoleContents();
    if (TUI_SCREEN* screen = TextScreen()) screen->redrawRequested = 1;
    return;
  }
  if (TUI_FRAME* list = FrameOfKind(page, FRAME_KIND_CONTROLS)) {
    for (uint32_t i = 0; i < list->controlCount; ++i) {
      if (SelectControl(list, i)) {
        list->firstVisible = 0;
        break;
      }
    }
  }
  uint32_t previous = 0;
  uint32_t entry = 0;
  const uint32_t current = ActivePageIndex();
  SetActivePageIndex(FindPreviousPage(current, &previous, &entry) == EFI_SUCCESS
                         ? previous
                         : page->header.parentPageId);
  if (TUI_SCREEN* screen = TextScreen()) {
    screen->redrawRequested = 1;
    screen->pageSwitch = PAGE_SWITCH_ENTERED;
  }
}

EFI_STATUS HandleEscape(TUI_PAGE* page) {
  if (page->header.parentPageId == forms::kRootPageId) {
    const uint32_t current = ActivePageIndex();
    if (PageObjectAt(current) == nullptr) return EFI_ABORTED;
    uint32_t previous = 0;
    uint32_t entry = 0;
    const EFI_STATUS status = FindPreviousPage(current, &previous, &entry);
    if (EFI_ERROR(status)) return status;
    SetActivePageIndex(previous);
    return EFI_SUCCESS;
  }
  if (page->header.pageId == page->header.parentPageId) return EFI_UNSUPPORTED;
  LeaveBackwards(page);
  return EFI_SUCCESS;
}

EFI_STATUS AddPage(TUI_SCREEN* screen, const forms::SETUP_PAGE_RECORD* record);

// The page objects again from the page list as it is now; the current page stays when the list
// still has it.
void RebuildPages(TUI_SCREEN* screen) {
  const uint32_t current = ActivePageIndex();
  for (uint32_t i = 0; i < screen->pageCount; ++i) {
    if (screen->pages[i] != nullptr)
      screen->pages[i]->object.methods->Destroy(&screen->pages[i]->object, 1);
  }
  FreePointerArray(screen->pages);
  screen->pages = nullptr;
  screen->pageCount = 0;
  for (uint32_t i = 0; i < forms::PageCount(); ++i) {
    SetActivePageIndex(i);
    AddPage(screen, forms::GetPage(i));
  }
  SetActivePageIndex(PageObjectAt(current) != nullptr ? current : FirstTextPage());
  screen->redrawRequested = 1;
}

EFI_STATUS PageHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_PAGE* page = AsPage(object);
  EFI_STATUS result = EFI_UNSUPPORTED;
  for (uint32_t kind = 0; kind < kFramesPerPage && result != EFI_SUCCESS; ++kind) {
    TUI_FRAME* frame = FrameOfKind(page, kind);
    if (frame != nullptr &&
        frame->object.methods->HandleInput(&frame->object, event) == EFI_SUCCESS)
      result = EFI_SUCCESS;
  }
  if (result != EFI_SUCCESS) {
    if (forms::IsPageModal(page->header.pageId)) {
      if (event->actionType == INPUT_ACTION_KEY) event->actionType = INPUT_ACTION_NONE;
    } else {
      for (uint32_t i = 0; i < page->hotKeyCount && result != EFI_SUCCESS; ++i) {
        if (page->hotKeys[i]->methods->HandleInput(page->hotKeys[i], event) == EFI_SUCCESS)
          result = EFI_SUCCESS;
      }
      if (result != EFI_SUCCESS && IsEscape(event)) result = HandleEscape(page);
    }
  }
  const uint32_t pageId = page->header.pageId;
  // Forms that drivers published or changed meanwhile are taken up between two actions, never
  // while a control's popup is open, nor inside a driver's own routing call.
  if (forms::PackageChangesPending() && !HasOpenControlPopup(page)) {
    result = EFI_SUCCESS;
    if (!forms::gInRoutingCall.Get()) {
      result = forms::DrainPendingPackages();
      if (TUI_SCREEN* screen = TextScreen()) RebuildPages(screen);
    }
  }
  if (result == EFI_SUCCESS) RecordPageVisit(pageId, ActivePageIndex());
  return result;
}

// ---- Screen -----------------------------------------------------------------------------------

EFI_STATUS AddPage(TUI_SCREEN* screen, const forms::SETUP_PAGE_RECORD* record) {
  TUI_PAGE** grown = GrowPointerArray(screen->pages, screen->pageCount);
  if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
  screen->pages = grown;
  const uint32_t slot = screen->pageCount++;
  if (record == nullptr || record->hiiHandle == nullptr) return EFI_SUCCESS;
  TUI_OBJECT* page = nullptr;
  EFI_STATUS status = TuiPageCreate(&page);
  if (EFI_ERROR(status)) return status;
  status = page->methods->Init(page, const_cast<forms::SETUP_PAGE_RECORD*>(record));
  if (EFI_ERROR(status)) {
    page->methods->Destroy(page, 1);
    return status;
  }
  screen->pages[slot] = AsPage(page);
  return status;
}

TUI_NOTIFY_FUNCTION HandlerOf(const TUI_HOT_KEY_ROW&) { return RunHotKeyHandler; }
TUI_NOTIFY_FUNCTION HandlerOf(const TUI_CLICK_AREA_ROW& row) {
  return kClickAreaHandlers[row.handler];
}
// A hot key's cookie names its row, whose handler the front end supplies.
void* CookieOf(const TUI_HOT_KEY_ROW& row) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(row.handler));
}
void* CookieOf(const TUI_CLICK_AREA_ROW&) { return nullptr; }

template <typename Row>
EFI_STATUS BuildObjects(TUI_OBJECT** slots, const Row* rows, size_t count,
                        EFI_STATUS (*create)(TUI_OBJECT**), TUI_SCREEN* screen) {
  for (size_t r = 0; r < count; ++r) {
    if (EFI_ERROR(create(&slots[r]))) return EFI_OUT_OF_RESOURCES;
    slots[r]->methods->Init(slots[r], const_cast<Row*>(&rows[r]));
    slots[r]->methods->SetNotify(slots[r], screen, HandlerOf(rows[r]), CookieOf(rows[r]));
  }
  return EFI_SUCCESS;
}

EFI_STATUS ScreenInit(TUI_OBJECT* object, void*) {
  TUI_SCREEN* screen = AsScreen(object);
  EFI_STATUS status = TuiInputEventCreate(&screen->inputEvent);
  if (EFI_ERROR(status)) return status;
  if (forms::PageCount() == 0) return EFI_OUT_OF_RESOURCES;
  for (uint32_t i = 0; i < forms::PageCount(); ++i) {
    SetActivePageIndex(i);
    AddPage(screen, forms::GetPage(i));
  }
  screen->hotKeys = AllocatePointerArray<TUI_OBJECT>(kTextHotKeyCount);
  screen->clickAreas = AllocatePointerArray<TUI_OBJECT>(kTextClickAreaCount);
  if (screen->hotKeys == nullptr || screen->clickAreas == nullptr) return EFI_OUT_OF_RESOURCES;
  screen->hotKeyCount = kTextHotKeyCount;
  screen->clickAreaCount = kTextClickAreaCount;
  if (EFI_ERROR(BuildObjects(screen->hotKeys, kTextHotKeyTable, kTextHotKeyCount, TuiHotKeyCreate,
                             screen)) ||
      EFI_ERROR(BuildObjects(screen->clickAreas, kTextClickAreaTable, kTextClickAreaCount,
                             TuiClickAreaCreate, screen))) {
    return EFI_OUT_OF_RESOURCES;
  }
  return status;
}

void DestroyAll(TUI_OBJECT** objects, uint64_t count) {
  for (uint64_t i = 0; objects != nullptr && i < count; ++i) {
    if (objects[i] != nullptr) objects[i]->methods->Destroy(objects[i], 1);
  }
  FreePointerArray(objects);
}

EFI_STATUS ScreenDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_SCREEN* screen = AsScreen(object);
  if (screen->inputEvent != nullptr) screen->inputEvent->methods->Destroy(screen->inputEvent, 1);
  if (DialogInputEvent() == screen->inputEvent) DialogInputEvent() = nullptr;
  screen->inputEvent = nullptr;
  DestroyAll(reinterpret_cast<TUI_OBJECT**>(screen->pages), screen->pageCount);
  DestroyAll(screen->hotKeys, screen->hotKeyCount);
  DestroyAll(screen->clickAreas, screen->clickAreaCount);
  screen->pages = nullptr;
  screen->hotKeys = screen->clickAreas = nullptr;
  screen->pageCount = 0;
  screen->hotKeyCount = screen->clickAreaCount = 0;
  return TuiObjectDestroy(object, freeRecord);
}

bool IsSwallowedKey(const KEY_CODE_RECORD& key) {
  uint32_t layoutKey = 0;
  std::memcpy(&layoutKey, reinterpret_cast<const uint8_t*>(&key) + kLayoutKeyOffset,
              sizeof(layoutKey));
  return layoutKey == kLayoutKeyCapsLock || layoutKey == kLayoutKeyScrollLock ||
         layoutKey == kLayoutKeyNumLock || (key.ScanCode == 0 && key.UnicodeChar == 0);
}

EFI_STATUS ScreenHandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_SCREEN* screen = AsScreen(object);
  EFI_STATUS status = EFI_UNSUPPORTED;
  for (uint64_t i = 0; i < screen->hotKeyCount; ++i) {
    status = screen->hotKeys[i]->methods->HandleInput(screen->hotKeys[i], event);
    if (status == EFI_SUCCESS) return EFI_SUCCESS;
  }
  uint64_t first = 0;
  uint64_t end = 0;
  if (TextRows() == 31 && TextColumns() == 100) {
    end = screen->clickAreaCount / 2;
  } else if (TextRows() == 24 && TextColumns() == 80) {
    first = screen->clickAreaCount / 2;
    end = screen->clickAreaCount - 1;
  }
  for (uint64_t i = first; i < end; ++i) {
    status = screen->clickAreas[i]->methods->HandleInput(screen->clickAreas[i], event);
    if (status == EFI_SUCCESS) return EFI_SUCCESS;
  }
  if (event->actionType == INPUT_ACTION_KEY && IsSwallowedKey(event->action.key))
    return EFI_SUCCESS;
  return status;
}

template <typename Record>
EFI_STATUS CreateObject(TUI_OBJECT** object, const TUI_OBJECT_METHODS* methods) {
  return TuiCreateDerived(object, sizeof(Record), TuiObjectCreate, methods);
}

}  // namespace

const TUI_PAGE_METHODS TUI_PAGE_METHODS_TABLE = {
    .object =
        {
            .Create = TuiPageCreate,
            .Destroy = PageDestroy,
            .Init = PageInit,
            .Draw = PageDraw,
            .HandleInput = PageHandleInput,
            .SetNotify = TuiObjectSetNotify,
        },
};

const TUI_SCREEN_METHODS TUI_SCREEN_METHODS_TABLE = {
    .object =
        {
            .Create = TuiScreenCreate,
            .Destroy = ScreenDestroy,
            .Init = ScreenInit,
            .Draw = TuiReturnSuccess<TUI_OBJECT*>,
            .HandleInput = ScreenHandleInput,
            .SetNotify = TuiObjectSetNotify,
        },
    .AddPage = AddPage,
};

EFI_STATUS TuiPageCreate(TUI_OBJECT** object) {
  return CreateObject<TUI_PAGE>(object, &TUI_PAGE_METHODS_TABLE.object);
}

EFI_STATUS TuiScreenCreate(TUI_OBJECT** object) {
  EFI_STATUS status = CreateObject<TUI_SCREEN>(object, &TUI_SCREEN_METHODS_TABLE.object);
  if (!EFI_ERROR(status)) AsScreen(*object)->redrawRequested = 1;
  return status;
}

TUI_SCREEN*& TextScreen() { return gTextScreen.Get(); }
uint32_t& CurrentPageIndex() { return gCurrentPageIndex.Get(); }

uint32_t ActivePageIndex() {
  const TUI_SCREEN* screen = TextScreen();
  return screen != nullptr ? screen->currentPage : CurrentPageIndex();
}

void SetActivePageIndex(uint32_t index) {
  if (TUI_SCREEN* screen = TextScreen()) {
    screen->currentPage = index;
  } else {
    CurrentPageIndex() = index;
  }
}

TUI_PAGE* PageObjectAt(uint32_t index) {
  const TUI_SCREEN* screen = TextScreen();
  if (screen == nullptr || index >= screen->pageCount) return nullptr;
  return screen->pages[index];
}

TUI_PAGE* CurrentPageObject() {
  const TUI_SCREEN* screen = TextScreen();
  return screen != nullptr ? PageObjectAt(screen->currentPage) : nullptr;
}

TUI_FRAME* FrameOfKind(TUI_PAGE* page, uint32_t kind) {
  if (page == nullptr || page->frames == nullptr) return nullptr;
  for (uint32_t i = 0; i < page->frameCount; ++i) {
    if (page->frames[i] != nullptr && page->frames[i]->layout.kind == kind) return page->frames[i];
  }
  return nullptr;
}

bool HasOpenControlPopup(TUI_PAGE* page) {
  for (uint32_t kind = 0; kind < kFramesPerPage; ++kind) {
    const TUI_FRAME* frame = FrameOfKind(page, kind);
    if (frame != nullptr && frame->selectedIndex < frame->controlCount &&
        frame->controls[frame->selectedIndex]->state == 1) {
      return true;
    }
  }
  return false;
}

TUI_CONTROL* FindControlOnCurrentPage(uint16_t kind, EFI_HII_HANDLE handle, uint16_t questionId) {
  const TUI_FRAME* list = FrameOfKind(CurrentPageObject(), FRAME_KIND_CONTROLS);
  for (uint32_t i = 0; list != nullptr && i < list->controlCount; ++i) {
    const forms::SETUP_CONTROL_RECORD& record = list->controls[i]->control;
    if (record.hiiHandle == handle && (record.kind & forms::kControlKindMask) == kind &&
        record.questionId == questionId) {
      return list->controls[i];
    }
  }
  return nullptr;
}

void SetFrameText(TUI_PAGE* page, uint32_t kind, EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  TUI_FRAME* frame = FrameOfKind(page, kind);
  if (frame == nullptr || id == 0 || frame->controlCount == 0) return;
  TUI_CONTROL* control = frame->controls[0];
  control->control.hiiHandle = handle;
  auto* op = reinterpret_cast<uint8_t*>(control->control.ifrOpcode);
  if ((control->control.kind & forms::kControlKindMask) ==
          static_cast<uint16_t>(forms::SETUP_CONTROL_KIND::TUI_WRAPPED_TEXT) &&
      op != nullptr && op[0] == forms::ifr::SUBTITLE) {
    op[2] = static_cast<uint8_t>(id);
    op[3] = static_cast<uint8_t>(id >> 8);
  }
}

void UpdateItemHelp(TUI_PAGE* page) {
  SetFrameText(page, FRAME_KIND_HELP, OwnHiiHandle(), strings::STR_TEXT_NO_HELP);
  const TUI_FRAME* list = FrameOfKind(page, FRAME_KIND_CONTROLS);
  if (list == nullptr || list->controlCount == 0 || list->selectedIndex >= list->controlCount)
    return;
  const TUI_CONTROL* selected = list->controls[list->selectedIndex];
  if (selected->focused != 0)
    SetFrameText(page, FRAME_KIND_HELP, selected->control.hiiHandle, selected->control.help);
}

void GoBackFromKeyHelp() {
  TUI_PAGE* page = CurrentPageObject();
  if (page == nullptr) return;
  if (page->header.parentPageId == forms::kRootPageId) {
    if (TUI_SCREEN* screen = TextScreen()) screen->exitRequested = ConfirmExitWithoutSaving();
    return;
  }
  if (page->header.pageId == page->header.parentPageId) return;
  LeaveBackwards(page);
  RecordPageVisit(page->header.pageId, ActivePageIndex());
}

const TUI_HOT_KEY_ROW* TextHotKeyTable() { return kTextHotKeyTable; }

const TUI_CLICK_AREA_ROW* TextClickAreaTable() { return kTextClickAreaTable; }

void SetTextHotKeyHandlers(const TEXT_HOT_KEY_HANDLERS* handlers) {
  gHotKeyHandlers.Get() = handlers;
}
