// A test driver dispatched after the engine from the same volume: it leaves the variables of
// one boot case behind for the power-on flow, as another module or an operating system would.
// Each volume builds it with one case.
#include <initializer_list>
#include <iterator>

#include "engine/bootflow/BootFlowVariable.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/Guids.h"

namespace {

constexpr uint32_t kOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// BootNext names Boot0002, as before a restart into another system.
EFI_STATUS AskForBootNext() {
  uint16_t next = 2;
  return platform::RuntimeServices().SetVariable(u"BootNext", &EFI_GLOBAL_VARIABLE_GUID,
                                                 kOrderAttributes, sizeof(next), &next);
}

// No boot option at all (the board's two are taken out) while BootFlow forbids setup.
EFI_STATUS NothingToBootWithoutSetup() {
  for (const char16_t* name : {u"Boot0001", u"Boot0002"})
    platform::RuntimeServices().SetVariable(name, &EFI_GLOBAL_VARIABLE_GUID, kOrderAttributes, 0,
                                            nullptr);
  platform::RuntimeServices().SetVariable(u"BootOrder", &EFI_GLOBAL_VARIABLE_GUID, kOrderAttributes,
                                          0, nullptr);
  return WriteBootFlowVariable(BOOT_FLOW_NO_SETUP);
}

struct BootCase {
  const char* trace;
  EFI_STATUS (*leave)();
};
constexpr BootCase kCases[] = {
    {"probe: BootNext written, status ", AskForBootNext},
    {"probe: no option and no setup, status ", NothingToBootWithoutSetup},
};
static_assert(BOOT_PROBE_CASE >= 1 && BOOT_PROBE_CASE <= std::size(kCases));

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  const BootCase& boot = kCases[BOOT_PROBE_CASE - 1];
  platform::TraceHex(boot.trace, boot.leave());
  return EFI_SUCCESS;
}
