#include "forms/cache/PageInfo.h"

#include "forms/records/FormTables.h"

namespace forms {

EFI_STATUS GetPageInfo(uint32_t page, SETUP_PAGE_RECORD** record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  if (PageCount() == 0) return EFI_NOT_READY;
  *record = GetPage(page);
  return *record == nullptr ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

bool IsPageModal(uint32_t page) {
  SETUP_PAGE_RECORD* record = nullptr;
  return !EFI_ERROR(GetPageInfo(page, &record)) && (record->flags & SETUP_PAGE_MODAL) != 0;
}

}  // namespace forms
