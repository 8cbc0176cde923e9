// The fields of question and statement opcodes that the rest of the engine reads. Their answers
// (0 for an opcode that has no such field, and for a null opcode) are what the text controls,
// the variable cache and the front end rely on.
#pragma once

#include <cstddef>

#include "forms/records/SetupControlRecord.h"

namespace forms::ifr {

// The help string of TEXT and of every question; 0 for other opcodes, SUBTITLE included.
uint16_t GetHelpStringId(const uint8_t* op);
// The prompt string of a question; 0 for other opcodes, SUBTITLE and TEXT included (their
// prompts are in the control record).
uint16_t GetPromptStringId(const uint8_t* op);
// A FORM's title, a SUBTITLE's prompt, a FORM_SET's title; 0 otherwise.
uint16_t GetTitleStringId(const uint8_t* op);

// NUMERIC: its limits and step at its own value size; PASSWORD and STRING: their sizes in
// characters (no step). 0 for other opcodes.
uint64_t GetMinimumValue(const uint8_t* op);
uint64_t GetMaximumValue(const uint8_t* op);
uint64_t GetStepValue(const uint8_t* op);
// The byte of a STRING opcode that holds its maximum size in characters.
inline constexpr size_t kStringMaxOffset = 14;

// The bytes a question stores. 0 for opcodes without a fixed width, ORDERED_LIST included.
uint16_t GetQuestionWidth(const uint8_t* op);

// Where the control's question keeps its value in its variable: the var-store info, except 0 for
// a question of a name/value store, whose own variable record holds just its value.
uint16_t GetVariableOffset(const SETUP_CONTROL_RECORD& control);

// For a SUPPRESS_IF condition enclosing `position`: the value compared by the first EQ_ID_VAL of
// the innermost SUPPRESS_IF opened on the way to the position. 0xFFFF when the condition is not
// a SUPPRESS_IF, the position lies outside its scope, or that SUPPRESS_IF has no EQ_ID_VAL.
inline constexpr uint16_t kNoSuppressValue = 0xFFFF;
uint16_t GetSuppressIfValue(const uint8_t* condition, const uint8_t* position);

}  // namespace forms::ifr
