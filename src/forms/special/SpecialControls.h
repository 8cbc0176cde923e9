// Controls of the engine's own form sets that stand for an entry of a list or an action rather
// than a question: their suppress or gray-out condition compares a question of a special var
// store with the entry's number. Activating one boots a device, runs a special action, notifies
// a driver, or lists and repairs driver-health controllers.
#pragma once

#include <optional>

#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupVariableRecord.h"

namespace forms {

// Special var-store flags (in the record's attributes field).
inline constexpr uint32_t SPECIAL_STORE_LIST = 0x1;           // a list kind, by var-store id
inline constexpr uint32_t SPECIAL_STORE_FIRMWARE_FILE = 0x2;  // boot the file named by the GUID
inline constexpr uint32_t SPECIAL_STORE_FILE_PATHS = 0x4;     // boot one of the '|'-separated paths

// List kinds of SPECIAL_STORE_LIST, by var-store id.
enum SPECIAL_LIST : uint32_t {
  SPECIAL_LIST_BOOT_NOW = 1,
  SPECIAL_LIST_ACTIONS = 2,
  SPECIAL_LIST_DRIVER_NOTICE = 3,
  SPECIAL_LIST_LEGACY_GROUPS = 7,
  SPECIAL_LIST_DRIVE_SECURITY = 8,
  SPECIAL_LIST_HEALTH_DRIVERS = 16,
  SPECIAL_LIST_HEALTH_CONTROLLERS = 17,
};

// The special var-store record of the setup data that the control's condition names, or none.
const SETUP_VARIABLE_RECORD* FindSpecialStore(const SETUP_CONTROL_RECORD& control);

// Runs what the control stands for. True when the caller's screen should end or was left
// (a boot, a save and reset, a special action), false otherwise.
bool RunSpecialControlAction(SETUP_CONTROL_RECORD& control);

// Tells the driver of `handle` that its question changed (CHANGED with a 64-bit value); then
// the tables take up what the driver changed in its forms.
EFI_STATUS NotifyQuestionChanged(EFI_HII_HANDLE handle, uint16_t questionId, uint64_t value);

}  // namespace forms
