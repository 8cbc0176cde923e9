#include "engine/bootflow/BootFlowVariable.h"

#include "platform/Firmware.h"

uint32_t ReadBootFlowVariable() {
  uint32_t value = 0;
  UINTN size = sizeof(value);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(
          BOOT_FLOW_VARIABLE_NAME, &BOOT_FLOW_VARIABLE_GUID, nullptr, &size, &value)) ||
      size != sizeof(value))
    return BOOT_FLOW_NORMAL;
  return value;
}

EFI_STATUS WriteBootFlowVariable(uint32_t value) {
  return platform::RuntimeServices().SetVariable(BOOT_FLOW_VARIABLE_NAME, &BOOT_FLOW_VARIABLE_GUID,
                                                 EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof(value),
                                                 &value);
}
