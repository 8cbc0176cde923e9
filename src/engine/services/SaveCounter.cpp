#include "engine/services/SaveCounter.h"

#include "platform/Firmware.h"

namespace {

constexpr EFI_GUID kUpdateCountGuid = {
    0x81C76078, 0xBFDE, 0x4368, {0x97, 0x90, 0x57, 0x09, 0x14, 0xC0, 0x1A, 0x65}};
constexpr uint32_t kAllAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

}  // namespace

void CountSave() {
  uint32_t count = 0;
  UINTN size = sizeof(count);
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  if (EFI_ERROR(
          runtime.GetVariable(u"SetUpdateCountVar", &kUpdateCountGuid, nullptr, &size, &count)) ||
      size != sizeof(count))
    count = 0;
  ++count;
  runtime.SetVariable(u"SetUpdateCountVar", &kUpdateCountGuid, kAllAttributes, sizeof(count),
                      &count);
}
