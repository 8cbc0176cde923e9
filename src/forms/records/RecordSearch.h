// Searches over the run-time tables that skip the records of absent form sets.
#pragma once

#include <expected>

#include "forms/records/FormTables.h"

namespace forms {

// The first page of a present form set whose form id is `formId` and whose form set has this
// GUID (how a cross-form-set reference finds its target). INVALID_PARAMETER when there is no page
// table or no such page.
std::expected<uint32_t, EFI_STATUS> FindPageIdByFormSetGuid(const EFI_GUID& formSetGuid,
                                                            uint16_t formId);

// The first variable of the control's form set with this var-store id. NOT_FOUND when the list is
// empty, nothing matches, or the control belongs to no present form set.
std::expected<uint32_t, EFI_STATUS> FindVariableIndexByVarStoreId(
    uint32_t varStoreId, const SETUP_CONTROL_RECORD& control);

}  // namespace forms
