// Whether a control is shown, grayed out or suppressed, and whether a check of a question fires:
// the condition scopes around it, evaluated on the variable cache, and the access rules that
// board code gives controls.
#pragma once

#include "forms/records/SetupControlRecord.h"

namespace forms {

enum CONDITION_STATE : uint32_t {
  CONDITION_NONE = 0,
  CONDITION_SUPPRESS = 1,  // SUPPRESS_IF or DISABLE_IF
  CONDITION_GRAYOUT = 3,
  CONDITION_INCONSISTENT = 4,
  CONDITION_NOSUBMIT = 5,
};

// Set by board code; the access rules of controls act only at level 1.
extern uint32_t gAccessLevel;
inline constexpr uint32_t kRestrictedAccessLevel = 1;

// A control is suppressed when any SUPPRESS_IF or DISABLE_IF around it holds, else grayed out
// when any GRAYOUT_IF does; a check record is in its check's state when its expression holds. A
// condition that cannot be evaluated does not hold. A control's access rule replaces all that.
// A question of a standard form-map page first has its READ and WRITE expressions run, so its
// computed value is in the variable cache whenever its state is asked.
CONDITION_STATE GetControlConditionState(const SETUP_CONTROL_RECORD& control);

}  // namespace forms
