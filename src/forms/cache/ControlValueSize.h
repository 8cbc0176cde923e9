// Small questions about a control that the text controls, the front end and the parser ask.
#pragma once

#include <span>

#include "forms/records/SetupControlRecord.h"

namespace forms {

// Bytes of the control's value: TEXT 2, DATE 4, TIME 3, selectors, NUMERIC, PASSWORD and STRING
// their question's width, ORDERED_LIST its maximum containers; 0 for other kinds.
uint16_t GetControlValueSize(const SETUP_CONTROL_RECORD& control);
// True for a control of the password variable or the hard-disk security page.
bool GetPasswordControlState(const SETUP_CONTROL_RECORD& control);
// The kind of a CHECKBOX: CHECKBOX_MARKED when its scope holds the marker GUID opcode, else
// ENGINE_OPTION_SELECTOR. `package` starts at the CHECKBOX opcode and ends where the package
// does; a scope that runs past it ends the search.
SETUP_CONTROL_KIND GetCheckboxControlKind(std::span<const uint8_t> package);

}  // namespace forms
