#include "forms/records/RecordSearch.h"

namespace forms {

std::expected<uint32_t, EFI_STATUS> FindPageIdByFormSetGuid(const EFI_GUID& formSetGuid,
                                                            uint16_t formId) {
  for (uint32_t id = 0; id < PageCount(); ++id) {
    const SETUP_PAGE_RECORD* page = GetPage(id);
    if (page == nullptr || page->hiiHandle == nullptr || page->formId != formId) continue;
    const FORM_SET_INFO* formSet = GetFormSet(page->formSetIndex);
    if (formSet != nullptr && EFI_GUID(formSet->formSetGuid) == formSetGuid) return id;
  }
  return std::unexpected(EFI_INVALID_PARAMETER);
}

std::expected<uint32_t, EFI_STATUS> FindVariableIndexByVarStoreId(
    uint32_t varStoreId, const SETUP_CONTROL_RECORD& control) {
  // A control of an absent form set would otherwise match the variables not bound yet.
  EFI_HII_HANDLE handle = control.hiiHandle;
  if (handle == nullptr) return std::unexpected(EFI_NOT_FOUND);
  for (uint32_t index = 0; index < VariableCount(); ++index) {
    const SETUP_VARIABLE_RECORD* variable = GetVariable(index);
    if (variable != nullptr && variable->hiiHandle == handle && variable->varStoreId == varStoreId)
      return index;
  }
  return std::unexpected(EFI_NOT_FOUND);
}

}  // namespace forms
