#include "forms/callbacks/QuestionChange.h"

#include <vector>

#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/conditions/QuestionChecks.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"

namespace forms {

EFI_STATUS ChangeQuestionValue(uint32_t controlOffset, const void* data, UINTN width) {
  const SETUP_CONTROL_RECORD* found = GetControl(controlOffset);
  if (found == nullptr || found->variableIndex == kNoVariable || data == nullptr || width == 0)
    return EFI_INVALID_PARAMETER;
  const SETUP_CONTROL_RECORD control = *found;
  const UINTN offset = ifr::GetVariableOffset(control);
  std::vector<uint8_t> old(width);
  EFI_STATUS status = GetVariableValue(control.variableIndex, offset, width, old.data(), false);
  if (EFI_ERROR(status)) return status;

  RememberPreviousValue(&control);
  status = SetVariableValue(control.variableIndex, offset, width, data);
  if (EFI_ERROR(status)) {
    RememberPreviousValue(nullptr);
    return status;
  }
  if (CheckInconsistentIf(control.pageId)) {
    SetVariableValueSilently(control.variableIndex, offset, width, old.data());
    RememberPreviousValue(nullptr);
    return EFI_ABORTED;
  }
  if ((control.flags & SETUP_CONTROL_INTERACTIVE) == 0) return EFI_SUCCESS;
  if (ifr::IfrOp(ifr::QuestionOpcode(control)).code() == ifr::PASSWORD)
    RememberChangingValue(control, data);
  return CallQuestionCallback(control, control.questionId, 0, QUESTION_CHANGING);
}

}  // namespace forms
