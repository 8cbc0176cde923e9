// The IFR opcode accessors: the only way to read a question's IFR.
#pragma once

#include "forms/records/SetupControlRecord.h"

namespace forms {

// Storage width in bytes of a question opcode (0 for an ORDERED_LIST and other opcodes).
uint16_t GetQuestionWidth(const uint8_t* op);
// Offset of a question's value in its variable.
uint16_t GetVariableOffset(const uint8_t* op);
// The value type and size of the question's first option; outputs unchanged without one.
void GetOptionValueType(SETUP_CONTROL_RECORD* control, uint8_t* type, uint8_t* size);

}  // namespace forms
