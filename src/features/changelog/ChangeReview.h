// The review before a save: every setting of the board's pages whose value now differs from the
// value it had when setup was entered, as change lines in page and control order.
#pragma once

#include <string>
#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupPageRecord.h"

namespace features {

// Pages of the board's form sets whose settings the log keeps (not every page shows settings a
// user chooses).
bool PageTakenIntoLog(const forms::SETUP_PAGE_RECORD& page);
// Option selectors, check boxes, numbers and strings that are shown (perhaps grayed) and are not
// the template of an engine list.
bool ControlTakenIntoLog(const forms::SETUP_CONTROL_RECORD& control);

// "%x" for base 16, "%d" otherwise.
std::u16string FormatNumericValue(uint32_t base, uint64_t value);

// The change lines; `entry` holds every variable as it was when setup was entered. A line equal
// to one already found is not repeated.
std::vector<std::u16string> CollectChangeLines(forms::VariableCacheArray& entry);

}  // namespace features
