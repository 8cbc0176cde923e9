// The options a text control offers for a question: a one-of's or an ordered list's own
// options, or the two states of a checkbox from the engine's strings.
#pragma once

#include <vector>

#include "forms/conditions/OneOfOptions.h"
#include "platform/uefi/Hii.h"

// The options, and in *handle the package their texts are read from.
std::vector<forms::OneOfOption> GetControlOptions(const forms::SETUP_CONTROL_RECORD& control,
                                                  EFI_HII_HANDLE* handle);
