// The IFR accessors that the page submit needs beyond the opcode fields.
#pragma once

#include "forms/records/SetupControlRecord.h"

namespace forms {

// The value type and size of the question's first option; outputs unchanged without one.
void GetOptionValueType(SETUP_CONTROL_RECORD* control, uint8_t* type, uint8_t* size);

}  // namespace forms
