// The question a control's suppress or gray-out condition compares, which is how the engine's
// dynamic lists recognise their template controls and their entry numbers.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace forms {

inline constexpr uint16_t kNoConditionValue = 0xFFFE;

// The first control of the page whose question has that id; NOT_FOUND otherwise.
EFI_STATUS FindControlByQuestionId(uint32_t page, uint16_t questionId, uint32_t* position);
// The variable of the question that the condition compares: searched on the control's page,
// then on the other pages of its form set; 0 when there is none.
uint32_t GetConditionVariableIndex(const SETUP_CONTROL_RECORD& control);
// The value the condition compares that question with; kNoConditionValue when there is none.
uint16_t GetConditionQuestionId(const SETUP_CONTROL_RECORD& control);

}  // namespace forms
