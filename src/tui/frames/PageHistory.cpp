#include "tui/frames/PageHistory.h"

#include <cstring>

#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "tui/frames/TuiScreen.h"

namespace {

constexpr uint32_t kHistoryGrowth = 20;

platform::PerBinding<PAGE_HISTORY> gPageHistory;

bool SamePage(EFI_HII_HANDLE handle, uint32_t formId, const TUI_PAGE& page) {
  return page.header.hiiHandle == handle && page.header.formId == formId;
}

bool Grow(PAGE_HISTORY& history, uint32_t capacity) {
  auto* grown = static_cast<PAGE_HISTORY_ENTRY*>(
      platform::AllocatePoolChecked(size_t{capacity} * sizeof(PAGE_HISTORY_ENTRY)));
  if (grown == nullptr) return false;
  if (history.entries != nullptr)
    std::memcpy(grown, history.entries, size_t{history.count} * sizeof(PAGE_HISTORY_ENTRY));
  platform::FreePoolMemory(history.entries);
  history.entries = grown;
  history.capacity = capacity;
  return true;
}

// Keeps the first `count` entries and clears the rest.
void CutAt(PAGE_HISTORY& history, uint32_t count) {
  history.count = count;
  std::memset(history.entries + count, 0,
              size_t{history.capacity - count} * sizeof(PAGE_HISTORY_ENTRY));
}

}  // namespace

PAGE_HISTORY& PageHistory() { return gPageHistory.Get(); }

void ClearPageHistory() {
  PAGE_HISTORY& history = PageHistory();
  platform::FreePoolMemory(history.entries);
  history = {};
}

EFI_STATUS FindPreviousPage(uint32_t pageIndex, uint32_t* previousPageId, uint32_t* entryIndex) {
  const PAGE_HISTORY& history = PageHistory();
  if (history.count == 0) return EFI_NOT_FOUND;
  const TUI_PAGE* page = PageObjectAt(pageIndex);
  if (page == nullptr) return EFI_NOT_FOUND;
  for (uint32_t i = 0; i < history.count; ++i) {
    const PAGE_HISTORY_ENTRY& entry = history.entries[i];
    if (!SamePage(entry.handle, entry.formId, *page)) continue;
    if (entry.previousHandle == nullptr && entry.previousFormId == 0) {
      *entryIndex = 0;
      return EFI_NOT_FOUND;
    }
    const TUI_SCREEN* screen = TextScreen();
    for (uint32_t p = history.base; screen != nullptr && p < screen->pageCount; ++p) {
      const TUI_PAGE* candidate = screen->pages[p];
      if (candidate != nullptr &&
          SamePage(entry.previousHandle, entry.previousFormId, *candidate)) {
        *entryIndex = i;
        *previousPageId = candidate->header.pageId;
        return EFI_SUCCESS;
      }
    }
    return EFI_NOT_FOUND;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS RecordPageVisit(uint32_t fromPageId, uint32_t toPageIndex) {
  if (fromPageId == toPageIndex) return EFI_SUCCESS;
  PAGE_HISTORY& history = PageHistory();
  if (history.entries == nullptr) {
    const TUI_SCREEN* screen = TextScreen();
    const uint32_t pages = screen != nullptr ? screen->pageCount : 0;
    if (!Grow(history, pages + kHistoryGrowth)) return EFI_OUT_OF_RESOURCES;
    history.base = toPageIndex;
  }
  const TUI_PAGE* to = PageObjectAt(toPageIndex);
  if (to == nullptr) return EFI_ABORTED;
  uint32_t previous = 0;
  uint32_t entry = 0xFFFFFFFF;
  const EFI_STATUS found = FindPreviousPage(toPageIndex, &previous, &entry);
  if (found == EFI_SUCCESS) {
    CutAt(history, entry + 1);
    return EFI_SUCCESS;
  }
  if (entry == 0) {
    CutAt(history, 1);
    return found;
  }
  if (history.count == history.capacity && !Grow(history, history.capacity + kHistoryGrowth)) {
    history.count = 0;
    return EFI_OUT_OF_RESOURCES;
  }
  PAGE_HISTORY_ENTRY& added = history.entries[history.count];
  added = {};
  added.handle = to->header.hiiHandle;
  added.formId = to->header.formId;
  if (history.count != 0) {
    added.previousHandle = history.entries[history.count - 1].handle;
    added.previousFormId = history.entries[history.count - 1].formId;
  }
  ++history.count;
  return found;
}
