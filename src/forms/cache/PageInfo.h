// Page lookups by position for the cache's callers.
#pragma once

#include "forms/records/SetupPageRecord.h"

namespace forms {

// NOT_READY before any page exists; INVALID_PARAMETER at or past the page count.
EFI_STATUS GetPageInfo(uint32_t page, SETUP_PAGE_RECORD** record);
// Whether leaving the page is refused; false for a page that cannot be found.
bool IsPageModal(uint32_t page);

}  // namespace forms
