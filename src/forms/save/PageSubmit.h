// A driver's form-level submit and discard: the values of one page, and of the pages its links
// lead to (each once), written to storage or reloaded from it.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace forms {

// Writes the page's values to storage; the first failure is returned after every control of
// the visited pages was tried.
EFI_STATUS SavePageValues(uint32_t page);
// Replaces the page's values in the edited cache by what storage holds; nothing is written.
EFI_STATUS LoadPageValues(uint32_t page);

// The pages one request has visited; the front end clears them after each request.
void MarkPageVisited(uint32_t page);
bool IsPageVisited(uint32_t page);
void ClearVisitedPages();

// NOT_READY before the pages exist; NOT_FOUND for a page without a form set; INVALID_PARAMETER
// for a page or control position past the end.
EFI_STATUS GetPageControlCount(uint32_t page, uint32_t* count);
EFI_STATUS GetPageControl(uint32_t page, uint32_t n, SETUP_CONTROL_RECORD** control);

}  // namespace forms
