// One control's value read again from its storage, for controls whose value can change behind
// the engine's back (a refresh interval or a refresh event).
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace forms {

// Reads the question's bytes from storage (an NVRAM variable whole, a driver's store through its
// configuration string) and, when they differ from the edited cache, puts them there; when they
// are equal an interactive question's driver is asked to RETRIEVE instead. Only the question's
// own bytes change, so other pending edits of the variable stay. SUCCESS without a change when
// storage gives nothing (a variable shorter than the question, a failed read) and for the
// clock's date and time; UNSUPPORTED for a kind that holds no value of its own.
EFI_STATUS RefreshControlValue(const SETUP_CONTROL_RECORD& control);

}  // namespace forms
