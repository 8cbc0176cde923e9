// The Lumo driver image: its entry is the setup engine's.
#include "engine/entry/SetupEngine.h"
#include "platform/runtime/ModuleEntry.h"

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
  return InitializeSetupEngine(image, system);
}
