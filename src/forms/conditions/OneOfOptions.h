// The options of a one-of question that are not suppressed now, and the type its options carry.
#pragma once

#include <optional>
#include <vector>

#include "forms/conditions/ConditionState.h"

namespace forms {

// The state of the control's question as if it stood at `position` (an opcode of its scope) and
// `condition` were its condition: how an option under its own SUPPRESS_IF is judged.
CONDITION_STATE IsSuppressedAt(const SETUP_CONTROL_RECORD& control, uint64_t condition,
                               uint64_t position);

struct OneOfOption {
  EFI_STRING_ID text;
  uint64_t value;
};

// The ONE_OF_OPTIONs of the control's scope in order, without those that an enclosing
// SUPPRESS_IF (the outermost one open at the option) suppresses now. Values read by the option's
// type: UINT16, UINT32 and UINT64 at their sizes, any other type as one byte.
std::vector<OneOfOption> CollectOneOfOptions(const SETUP_CONTROL_RECORD& control);

struct OptionValueType {
  uint8_t type;  // UINT8, UINT16, UINT32 or UINT64
  uint8_t size;
};
// The options a control offers: for a CHECKBOX its two states, "Disabled" (0) and "Enabled"
// (1), whose texts are the engine's own, so *handle becomes the engine's package; for any other
// question its visible one-of options, with *handle the control's own package. When the question
// asks for callbacks, *interactive is set and *questionId takes its id (each only when given).
std::vector<OneOfOption> GetControlOptions(const SETUP_CONTROL_RECORD& control,
                                           EFI_HII_HANDLE* handle, bool* interactive = nullptr,
                                           uint16_t* questionId = nullptr);

// The type of the first option CollectOneOfOptions gives; nothing when it gives none.
std::optional<OptionValueType> GetOptionValueType(const SETUP_CONTROL_RECORD& control);

}  // namespace forms
