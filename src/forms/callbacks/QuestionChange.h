// A user's change of a question's value, as every screen makes it: the new value goes into the
// variable cache, the question's checks judge it, and the driver that owns an interactive
// question is asked.
#pragma once

#include "forms/records/SetupControlRecord.h"

namespace forms {

// Stores `width` bytes of `data` as the value of the control at `controlOffset`. When an
// INCONSISTENT_IF of its page then holds, its message is shown, the old value is put back and
// EFI_ABORTED returned; the driver is not asked. An interactive question's driver is then asked
// (CHANGING, then CHANGED): a refusal puts the old value back and its error is returned.
// INVALID_PARAMETER for an unknown control or one without a variable.
EFI_STATUS ChangeQuestionValue(uint32_t controlOffset, const void* data, UINTN width);

}  // namespace forms
