// Option lists the engine makes for template one-of controls of its own form sets: one option
// per boot or driver option, and "Disabled", so that a control edits one slot of an order; one
// per device of the legacy group being edited; one per platform language.
#pragma once

#include "forms/records/SetupControlRecord.h"

namespace forms {

// A copy of the control's condition block and ONE_OF opcode with room for `options` options
// behind it; the control's condition and opcode now point into the copy. Null, with the control
// unchanged, when the copy cannot be had.
uint8_t* CloneControlOpcode(uint32_t options, SETUP_CONTROL_RECORD& control);
// Frees every copy; only once no control points into one (the tables were freed).
void ReleaseClonedOpcodes();

// Rewrites the template control's options: every boot (driver) option that is not hidden, the
// one at `selected` marked as the default, then "Disabled" with the list's disabled marker.
void BuildBootOptionOptions(SETUP_CONTROL_RECORD& control, uint32_t selected);
void BuildDriverOptionOptions(SETUP_CONTROL_RECORD& control, uint32_t selected);
// One option per device of the legacy group being edited, its BBS index as the value, then
// "Disabled"; the question moves to its slot inside that group of LegacyDevOrder.
void BuildLegacyGroupOptions(SETUP_CONTROL_RECORD& control, uint32_t selected);
// One option per platform language, its index as the value and its own name as the text. The
// control then takes all its texts from the engine's package.
void BuildLanguageOptions(SETUP_CONTROL_RECORD& control);

// The id of the option's name in the package: kept from the last list of the same package while
// no value changed, and set again when the name changed since.
uint16_t GetBootOptionStringId(EFI_HII_HANDLE handle, uint32_t option);
uint16_t GetDriverOptionStringId(EFI_HII_HANDLE handle, uint32_t option);

}  // namespace forms
