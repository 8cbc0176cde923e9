// One default store loaded into every question of a page, as a form's reset button asks.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace forms {

// The default store that the standard-defaults cache follows for expression defaults.
inline constexpr uint16_t kStandardDefaultsStore = 1;

// For every question of the page that holds `control`: the default its record keeps for
// `defaultId` is written into the edited cache at the question's offset and width. A question
// whose default is an expression has that expression evaluated now and its result written the
// same way; for store 1 the result goes into the standard-defaults cache too. A question
// without a default of that store keeps its value. UNSUPPORTED when the page has no form set;
// otherwise the first write that failed, after the others were tried.
EFI_STATUS ApplyDefaultStoreToPage(const SETUP_CONTROL_RECORD& control, uint16_t defaultId);

}  // namespace forms
