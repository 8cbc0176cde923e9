#include "engine/entry/EngineStarted.h"

#include "engine/support/Variables.h"
#include "engine/text/TextScreen.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

namespace {

constexpr uint64_t EFI_OS_INDICATIONS_BOOT_TO_FW_UI = 0x1;

constexpr EFI_GUID BOOT_FLOW_VARIABLE_GUID = {
    0xEF152FB4, 0x7B2F, 0x427D, {0xBD, 0xB4, 0x7E, 0x0A, 0x05, 0x82, 0x6E, 0x64}};
constexpr uint32_t kBootFlowFirmwareUi = 4;

// The POST message area at start-up: 24 rows of 80 columns from the top-left corner.
constexpr uint64_t kStartAreaBottom = 24;
constexpr uint64_t kStartAreaRight = 80;

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes,
                         UINTN size, const void* value) {
  return platform::RuntimeServices().SetVariable(name, &vendor, attributes, size, value);
}

// Sets the boot-to-setup bit beside whatever other modules advertise; nothing is written when
// it is there already.
EFI_STATUS AdvertiseBootToSetup() {
  uint64_t supported = 0;
  UINTN size = sizeof(supported);
  uint32_t attributes = 0;
  EFI_STATUS status = platform::RuntimeServices().GetVariable(
      u"OsIndicationsSupported", &EFI_GLOBAL_VARIABLE_GUID, &attributes, &size, &supported);
  if (EFI_ERROR(status) || size != sizeof(supported)) supported = 0;
  if ((supported & EFI_OS_INDICATIONS_BOOT_TO_FW_UI) != 0) return EFI_SUCCESS;
  supported |= EFI_OS_INDICATIONS_BOOT_TO_FW_UI;
  return WriteVariable(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE_GUID,
                       EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS,
                       sizeof(supported), &supported);
}

}  // namespace

void OnEngineStarted() {
  POST_MESSAGE_AREA& area = PostArea();
  area.bottom = kStartAreaBottom;
  area.right = kStartAreaRight;
  area.left = area.top = 0;
  area.cursorColumn = area.cursorRow = 0;
  ApplyOsIndications();
}

EFI_STATUS ApplyOsIndications() {
  EFI_STATUS status = AdvertiseBootToSetup();
  if (EFI_ERROR(status)) return status;

  uint32_t attributes = 0;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> value(static_cast<uint8_t*>(
      ReadVariableAlloc(u"OsIndications", &EFI_GLOBAL_VARIABLE_GUID, &attributes, &size)));
  if (!value) {
    uint64_t none = 0;
    return WriteVariable(
        u"OsIndications", EFI_GLOBAL_VARIABLE_GUID,
        EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS,
        sizeof(none), &none);
  }
  if (size == 0 || (value.get()[0] & EFI_OS_INDICATIONS_BOOT_TO_FW_UI) == 0) return EFI_SUCCESS;

  uint32_t bootFlow = kBootFlowFirmwareUi;
  status = WriteVariable(u"BootFlow", BOOT_FLOW_VARIABLE_GUID, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                         sizeof(bootFlow), &bootFlow);
  if (EFI_ERROR(status)) return status;
  value.get()[0] &= static_cast<uint8_t>(~EFI_OS_INDICATIONS_BOOT_TO_FW_UI);
  return WriteVariable(u"OsIndications", EFI_GLOBAL_VARIABLE_GUID, attributes, size, value.get());
}
