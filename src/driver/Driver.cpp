// The Lumo driver image: its entry wires the build-time tables, then starts the setup engine.
#include "driver/BootFlowTable.h"
#include "driver/HookTable.h"
#include "engine/entry/SetupEngine.h"
#include "engine/hooks/HookDispatch.h"
#include "platform/runtime/ModuleEntry.h"

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  InstallHookTable(BuildTimeHookTable());
  InstallBootFlowTable(BuildTimeBootFlowTable());
  return InitializeSetupEngine(image, system);
}
