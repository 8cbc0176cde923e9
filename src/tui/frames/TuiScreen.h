// The text-mode setup application. A screen owns one page object per entry of the page list
// (none where the form set is absent), the current page index, the input event its keys and
// ticks come from, eleven hot keys and the click areas of the two layouts. A page owns six
// frames, one of each kind; it draws them, fills the title, help and key-help lines, routes
// events to the frames and handles Escape along the page history.
#pragma once

#include "forms/records/SetupPageRecord.h"
#include "tui/TuiHotKey.h"
#include "tui/TuiInputEvent.h"
#include "tui/frames/TuiClickArea.h"
#include "tui/frames/TuiFrame.h"

// The fixed part of a page record, without its control offsets.
struct __attribute__((packed)) TUI_PAGE_HEADER {
  EFI_HII_HANDLE hiiHandle;
  uint16_t formSetIndex;
  uint16_t formId;
  EFI_STRING_ID screenTitle;  // the title line's override; 0: the default title
  EFI_STRING_ID title;
  uint16_t pageId;
  uint16_t parentPageId;
  uint32_t flags;
  uint32_t reserved;
  uint32_t controlCount;
};
static_assert(sizeof(TUI_PAGE_HEADER) == sizeof(forms::SETUP_PAGE_RECORD));

struct TUI_PAGE {
  TUI_OBJECT object;
  TUI_PAGE_HEADER header;  // a copy of the page record's fixed part
  uint32_t frameCount;
  TUI_FRAME** frames;  // owned, in the order of the layout rows
  uint32_t hotKeyCount;
  TUI_OBJECT** hotKeys;  // owned; the engine makes none
};

enum PAGE_SWITCH_KIND : uint32_t {
  PAGE_SWITCH_NONE = 0,
  PAGE_SWITCH_TAB = 1,
  PAGE_SWITCH_ENTERED = 2,  // a submenu was entered, or a page left backwards
};

struct TUI_SCREEN {
  TUI_OBJECT object;
  TUI_INPUT_EVENT* inputEvent;  // owned
  uint32_t currentPage;         // index into pages, which is also the page id
  uint32_t pageCount;
  TUI_PAGE** pages;  // owned; null for a page whose form set is absent
  uint64_t hotKeyCount;
  TUI_OBJECT** hotKeys;  // owned
  uint64_t clickAreaCount;
  TUI_OBJECT** clickAreas;  // owned
  uint8_t redrawRequested;
  uint8_t exitRequested;
  uint32_t pageSwitch;  // PAGE_SWITCH_KIND
};

struct TUI_PAGE_METHODS {
  TUI_OBJECT_METHODS object;
};
struct TUI_SCREEN_METHODS {
  TUI_OBJECT_METHODS object;
  EFI_STATUS (*AddPage)(TUI_SCREEN* screen, const forms::SETUP_PAGE_RECORD* record);
};

extern const TUI_PAGE_METHODS TUI_PAGE_METHODS_TABLE;
extern const TUI_SCREEN_METHODS TUI_SCREEN_METHODS_TABLE;

EFI_STATUS TuiPageCreate(TUI_OBJECT** object);
EFI_STATUS TuiScreenCreate(TUI_OBJECT** object);

// The running screen, or null whenever the text screen is not running.
TUI_SCREEN*& TextScreen();
// The current page index while no screen runs.
uint32_t& CurrentPageIndex();
// The screen's current page index when one runs, else CurrentPageIndex.
uint32_t ActivePageIndex();
void SetActivePageIndex(uint32_t index);
// The screen's page object at its current index, or null.
TUI_PAGE* CurrentPageObject();
TUI_PAGE* PageObjectAt(uint32_t index);

// The page's frame of the kind, or null.
TUI_FRAME* FrameOfKind(TUI_PAGE* page, uint32_t kind);
// True when the selected control of any of the page's frames has its popup open.
bool HasOpenControlPopup(TUI_PAGE* page);
// On the current page's control list: the first control with that HII handle, kind and
// question id.
TUI_CONTROL* FindControlOnCurrentPage(uint16_t kind, EFI_HII_HANDLE handle, uint16_t questionId);
void SetFrameText(TUI_PAGE* page, uint32_t kind, EFI_HII_HANDLE handle, EFI_STRING_ID id);
void UpdateItemHelp(TUI_PAGE* page);
// The "ESC: Exit" line of the key help.
void GoBackFromKeyHelp();

// The rows of the hot-key and click-area tables the screen builds its objects from.
inline constexpr size_t kTextHotKeyCount = 11;
inline constexpr size_t kTextClickAreaCount = 7;
const TUI_HOT_KEY_ROW* TextHotKeyTable();
const TUI_CLICK_AREA_ROW* TextClickAreaTable();

// What the hot keys do is the front end's: until it names its handlers, a hot key takes its
// key and does nothing.
struct TEXT_HOT_KEY_HANDLERS {
  TUI_NOTIFY_FUNCTION handler[kTextHotKeyCount];
};
void SetTextHotKeyHandlers(const TEXT_HOT_KEY_HANDLERS* handlers);
