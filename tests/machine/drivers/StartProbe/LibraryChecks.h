// One check per library under the firmware. Each decodes a good input and compares the result
// with what the build step says it must be, then feeds the same code damaged inputs, which it
// must refuse: an error, not a hang, a crash or made-up output.
#pragma once

#include "ProbeReport.h"

namespace probe {

void CheckFreetype(ProbeReport& report);
void CheckPng(ProbeReport& report);
void CheckZlib(ProbeReport& report);
void CheckLzma(ProbeReport& report);

}  // namespace probe
