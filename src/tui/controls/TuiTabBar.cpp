#include <string>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/cache/PageInfo.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"
#include "tui/frames/TuiScreen.h"

namespace {

using platform::PoolPtr;

constexpr char16_t kMoreLeft = u'\u25C4';
constexpr char16_t kMoreRight = u'\u25BA';
constexpr uintptr_t kNoFormSet = 0xFFFF;

TUI_TAB_BAR* AsTabBar(TUI_CONTROL* control) { return reinterpret_cast<TUI_TAB_BAR*>(control); }

// A page's fixed part: the page list's record, else the screen's copy of it.
const TUI_PAGE_HEADER* PageSource(uint32_t index) {
  if (const forms::SETUP_PAGE_RECORD* page = forms::GetPage(index))
    return reinterpret_cast<const TUI_PAGE_HEADER*>(page);
  const TUI_PAGE* object = PageObjectAt(index);
  return object != nullptr ? &object->header : nullptr;
}

uint32_t PageSourceCount() {
  const TUI_SCREEN* screen = TextScreen();
  return std::max(forms::PageCount(), screen != nullptr ? screen->pageCount : 0u);
}

bool Qualifies(const TUI_PAGE_HEADER& page) {
  const auto handle = reinterpret_cast<uintptr_t>(page.hiiHandle);
  return handle != 0 && handle != kNoFormSet && page.pageId != forms::kRootPageId;
}

// The top-level page above a page. The walk is bounded by the page count, so a page that is
// its own parent, or a parent chain that loops, ends it.
uint32_t TopLevelPageOf(const TUI_PAGE_HEADER& page) {
  uint32_t current = page.pageId;
  uint32_t parent = page.parentPageId;
  for (uint32_t steps = 0; parent != forms::kRootPageId && steps < PageSourceCount(); ++steps) {
    const TUI_PAGE_HEADER* up = PageSource(parent);
    if (up == nullptr) break;
    current = up->pageId;
    parent = up->parentPageId;
  }
  return current;
}

void RebuildTabs(TUI_TAB_BAR* bar) {
  bar->childPageMode = 0;
  platform::FreePoolMemory(bar->tabs);
  bar->tabs = nullptr;
  bar->tabCount = 0;
  bar->currentTab = 0;
  const uint32_t count = PageSourceCount();
  bar->tabs = platform::MakePoolArray<TAB_ENTRY>(count + 1).release();
  if (bar->tabs == nullptr) return;
  const uint16_t own = bar->control.control.pageId;
  uint32_t topLevel = 0xFFFFFFFF;
  for (uint32_t i = 0; i < count; ++i) {
    const TUI_PAGE_HEADER* page = PageSource(i);
    if (page == nullptr || !Qualifies(*page)) continue;
    if (page->parentPageId == forms::kRootPageId && (page->flags & forms::SETUP_PAGE_NESTED) == 0) {
      if (page->pageId == own) bar->currentTab = bar->tabCount;
      bar->tabs[bar->tabCount++] = {page->hiiHandle, page->pageId, page->title};
    } else if (page->parentPageId != forms::kRootPageId && page->pageId == own) {
      topLevel = TopLevelPageOf(*page);
      bar->childPageMode = 1;
    }
  }
  for (uint16_t t = 0; topLevel != 0xFFFFFFFF && t < bar->tabCount; ++t) {
    if (bar->tabs[t].pageId == topLevel) bar->currentTab = t;
  }
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  TUI_TAB_BAR* bar = AsTabBar(AsControl(object));
  EFI_STATUS status = EFI_UNSUPPORTED;
  if (record != nullptr) {
    status = TuiControlInit(object, record);
    if (EFI_ERROR(status)) return status;
  }
  RebuildTabs(bar);
  TUI_CONTROL& c = bar->control;
  c.control.help =
      forms::ifr::GetHelpStringId(reinterpret_cast<const uint8_t*>(c.control.ifrOpcode));
  c.focused = 0;
  ControlColourOutputs colours{};
  colours[2] = &bar->currentColourA;
  colours[3] = &bar->currentColourB;
  colours[13] = &c.colourA;
  colours[14] = &c.colourB;
  GetControlColours(colours, GetTextColourScheme);
  return status;
}

// A title cut to `columns` display columns with "..." after it.
PoolPtr<char16_t> CutTitle(const char16_t* title, uint64_t columns) {
  const uint16_t kept = GetCharsFittingWidth(title, columns);
  PoolPtr<char16_t> cut = platform::MakePoolArray<char16_t>(size_t{kept} + 4);
  if (cut == nullptr) return nullptr;
  std::char_traits<char16_t>::copy(cut.get(), title, kept);
  std::char_traits<char16_t>::copy(cut.get() + kept, u"...", 3);
  return cut;
}

PoolPtr<char16_t> TabTitle(const TAB_ENTRY& tab) {
  return PoolPtr<char16_t>(HiiGetString(tab.handle, tab.title, nullptr));
}

// Splits the tabs into pages of what fits the bar and finds the page of the current tab.
EFI_STATUS PageTabs(TUI_TAB_BAR* bar) {
  const int64_t usable = bar->usableWidth;
  int64_t width = 0;
  bar->firstShownTab = 0;
  bar->tabPageIndex = 0;
  bar->tabPageCount = 0;
  bar->tabsShown = 0;
  for (uint16_t i = 0; i < bar->tabCount; ++i) {
    PoolPtr<char16_t> title = TabTitle(bar->tabs[i]);
    if (title == nullptr) return EFI_OUT_OF_RESOURCES;
    int64_t tab = static_cast<int64_t>(TextColumnsOf(title.get())) + 2;
    if (tab > usable - 2) tab = usable - 2;
    width += tab;
    if (width >= usable - 2) {
      ++bar->tabPageCount;
      if (bar->currentTab < i) break;
      ++bar->tabPageIndex;
      bar->tabsShown = 0;
      width = tab + 2;
      bar->firstShownTab = i;
    }
    ++bar->tabsShown;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_TAB_BAR* bar = AsTabBar(AsControl(object));
  const TUI_CONTROL& c = bar->control;
  const uint8_t plain = c.colourA | c.colourB;
  for (uint16_t i = 0; i < bar->usableWidth; ++i) DrawString(c.column + i, c.row, u" ", plain);
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  if (EFI_STATUS status = PageTabs(bar); EFI_ERROR(status)) return status;
  const bool child = bar->childPageMode != 0;
  const uint8_t arrow = c.colourB | c.colourA;
  if (bar->tabPageIndex != 0 && !child) {
    const char16_t left[] = {kMoreLeft, u' ', u'\0'};
    DrawString(c.column, c.row, left, arrow);
  }
  uint64_t x = uint64_t{c.column} + 1;
  const uint64_t end = uint64_t{c.column} + bar->usableWidth;
  for (uint16_t i = bar->firstShownTab; i < bar->firstShownTab + bar->tabsShown; ++i) {
    if (child && i != bar->currentTab) continue;
    PoolPtr<char16_t> title = TabTitle(bar->tabs[i]);
    if (title == nullptr) return EFI_OUT_OF_RESOURCES;
    const uint64_t columns = TextColumnsOf(title.get());
    bool last = false;
    if (x + columns + 2 > end) {
      title = CutTitle(title.get(), end > x + 5 ? end - x - 5 : 0);
      if (title == nullptr) return EFI_OUT_OF_RESOURCES;
      last = true;
    }
    const size_t size = std::char_traits<char16_t>::length(title.get()) + 3;
    PoolPtr<char16_t> text = platform::MakePoolArray<char16_t>(size);
    if (text == nullptr) return EFI_OUT_OF_RESOURCES;
    FormatString(text.get(), size, u" %s ", title.get());
    const uint8_t attribute =
        i == bar->currentTab ? bar->currentColourB | bar->currentColourA : plain;
    DrawString(x, c.row, text.get(), attribute);
    if (last) break;
    x += TextColumnsOf(title.get()) + 2;
  }
  if (bar->tabPageIndex < bar->tabPageCount && !child && TextColumns() > 0) {
    const char16_t right[] = {kMoreRight, u'\0'};
    DrawString(TextColumns() - 1, c.row, right, arrow);
  }
  MarkRowsDirty(c.row, c.row);
  return EFI_SUCCESS;
}

// The chosen tab goes to the page through the notify function; the new page's own tab bar then
// marks it current.
EFI_STATUS SelectTab(TUI_OBJECT* object, uint16_t tab) {
  TUI_TAB_BAR* bar = AsTabBar(AsControl(object));
  if (object->notify != nullptr && object->notifyCookie != nullptr && tab < bar->tabCount) {
    static_cast<NOTIFY_PAGE_RECORD*>(object->notifyCookie)->pageId = bar->tabs[tab].pageId;
    object->notify(object->notifyContext, object, object->notifyCookie);
  }
  return EFI_SUCCESS;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_TAB_BAR* bar = AsTabBar(AsControl(object));
  if (event->actionType != INPUT_ACTION_KEY) return EFI_UNSUPPORTED;
  const TUI_PAGE* page = CurrentPageObject();
  if (page == nullptr || (page->header.flags & forms::SETUP_PAGE_MODAL) != 0)
    return EFI_UNSUPPORTED;
  const uint64_t action = MapKeyToAction(event->action.key, MapKeyByTable);
  if (action != KEYCODE_LEFT && action != KEYCODE_RIGHT) return EFI_UNSUPPORTED;
  if (bar->childPageMode != 0 || bar->tabCount == 0) return EFI_SUCCESS;
  const uint16_t count = bar->tabCount;
  const uint16_t current = bar->currentTab;
  const uint16_t tab = action == KEYCODE_LEFT ? (current == 0 ? count - 1 : current - 1)
                                              : (current + 1 >= count ? 0 : current + 1);
  return SelectTab(object, tab);
}

EFI_STATUS Resize(TUI_CONTROL* control, uint16_t width, uint16_t height) {
  const uint16_t usable = width > 2 ? width - 2 : 0;
  AsTabBar(control)->usableWidth = static_cast<uint8_t>(usable);
  return TuiControlResize(control, usable, height);
}

EFI_STATUS SetWidth(TUI_CONTROL* control, uint16_t width) {
  AsTabBar(control)->usableWidth = static_cast<uint8_t>(width > 2 ? width - 2 : 0);
  return EFI_SUCCESS;
}

EFI_STATUS SetFocus(TUI_CONTROL* control, uint8_t focus) {
  if (!(control->focused != 0 && focus == 1)) control->focused = focus;
  return EFI_SUCCESS;
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_TAB_BAR* bar = AsTabBar(AsControl(object));
  platform::FreePoolMemory(bar->tabs);
  bar->tabs = nullptr;
  return TuiControlDestroy(object, freeRecord);
}

}  // namespace

const TUI_TAB_BAR_METHODS TUI_TAB_BAR_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiTabBarCreate,
                    .Destroy = Destroy,
                    .Init = Init,
                    .Draw = Draw,
                    .HandleInput = HandleInput,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = SetFocus,
            .MoveTo = TuiControlMoveTo,
            .Resize = Resize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = TuiReturnUnsupported<TUI_CONTROL*, TUI_OBJECT*, uint16_t*>,
    .SetWidth = SetWidth,
};

EFI_STATUS TuiTabBarCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_TAB_BAR), &TUI_TAB_BAR_METHODS_TABLE.control.object);
}
