// The start-up probe: a boot-service driver that proves, in the machine, that the C libraries
// under the firmware work with its runtime (pool allocator, setjmp/longjmp, the string routines)
// and fail safely on damaged input. It reports on the debug port and installs nothing.
#include "LibraryChecks.h"
#include "platform/runtime/ModuleEntry.h"

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  probe::ProbeReport report;
  probe::CheckFreetype(report);
  probe::CheckPng(report);
  probe::CheckZlib(report);
  probe::CheckLzma(report);
  report.Finish();
  // The dispatcher hears what the trace says; a failed probe is unloaded.
  return report.AllPassed() ? EFI_SUCCESS : EFI_ABORTED;
}
