// The chain of pages entered through submenus, so that Escape returns along it rather than to
// a page's parent. A tab switch empties it.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

struct PAGE_HISTORY_ENTRY {
  EFI_HII_HANDLE handle;  // the page entered
  uint32_t formId;
  uint32_t reserved12;
  EFI_HII_HANDLE previousHandle;  // the entry before it; both 0 in the first entry
  uint32_t previousFormId;
  uint32_t reserved28;
};
static_assert(sizeof(PAGE_HISTORY_ENTRY) == 32);

struct PAGE_HISTORY {
  PAGE_HISTORY_ENTRY* entries;  // pool
  uint32_t count;
  uint32_t capacity;
  uint32_t base;  // page index of the first page recorded; the search starts there
};

PAGE_HISTORY& PageHistory();
void ClearPageHistory();

// The page the one at the index was entered from: SUCCESS with its page id and the history
// entry's index; NOT_FOUND otherwise (entry index 0 when the page is the first entry).
EFI_STATUS FindPreviousPage(uint32_t pageIndex, uint32_t* previousPageId, uint32_t* entryIndex);
// Records a move between two pages; going back to a page in the history cuts it there.
EFI_STATUS RecordPageVisit(uint32_t fromPageId, uint32_t toPageIndex);
