#include "forms/cache/DateTimeValue.h"

#include "forms/cache/Calendar.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Firmware.h"

namespace forms {
namespace {

constexpr uint8_t kIfrDateOp = 0x1A;
constexpr size_t kDateTimeFlags = 13;
constexpr uint8_t kStorageMask = 0x30;
constexpr uint8_t kStorageVarStore = 0x00;
constexpr uint8_t kStorageClock = 0x10;
constexpr uint8_t kStorageWakeup = 0x20;

const uint8_t* Opcode(const SETUP_CONTROL_RECORD& control) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.ifrOpcode));
}

uint8_t StorageOf(const uint8_t* op) {
  return op == nullptr ? kStorageClock : op[kDateTimeFlags] & kStorageMask;
}

// The wanted value when it lies in [low, high], else the current one when that does, else low.
uint8_t InRange(uint8_t wanted, uint8_t current, uint8_t low, uint8_t high) {
  if (wanted >= low && wanted <= high) return wanted;
  if (current >= low && current <= high) return current;
  return low;
}

EFI_STATUS ReadStored(const SETUP_CONTROL_RECORD& control, void* value, UINTN size) {
  return GetVariableValue(control.variableIndex, ifr::GetVariableOffset(control), size, value,
                          false);
}

}  // namespace

EFI_STATUS GetDateTimeValue(const SETUP_CONTROL_RECORD& control, EFI_TIME* time) {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  const uint8_t* op = Opcode(control);
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  switch (StorageOf(op)) {
    case kStorageClock:
      return runtime.GetTime(time, nullptr);
    case kStorageWakeup: {
      BOOLEAN enabled = false;
      BOOLEAN pending = false;
      return runtime.GetWakeupTime(&enabled, &pending, time);
    }
    case kStorageVarStore:
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  if (op[0] == kIfrDateOp) {
    STORED_DATE date{};
    EFI_STATUS status = ReadStored(control, &date, sizeof(date));
    if (EFI_ERROR(status)) return status;
    time->Year = date.year;
    time->Month = date.month;
    time->Day = date.day;
    return EFI_SUCCESS;
  }
  STORED_TIME clock{};
  EFI_STATUS status = ReadStored(control, &clock, sizeof(clock));
  if (EFI_ERROR(status)) return status;
  time->Hour = clock.hour;
  time->Minute = clock.minute;
  time->Second = clock.second;
  return EFI_SUCCESS;
}

EFI_STATUS SetDateTimeValue(const SETUP_CONTROL_RECORD& control, const EFI_TIME& time) {
  const uint8_t* op = Opcode(control);
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  EFI_TIME copy = time;
  switch (StorageOf(op)) {
    case kStorageClock:
      return runtime.SetTime(&copy);
    case kStorageWakeup:
      return runtime.SetWakeupTime(true, &copy);
    case kStorageVarStore:
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  EFI_TIME current{};
  GetDateTimeValue(control, &current);  // a value never stored reads as zeros
  UINTN offset = ifr::GetVariableOffset(control);
  if (op[0] == kIfrDateOp) {
    STORED_DATE date{};
    date.year = time.Year;
    date.month = InRange(time.Month, current.Month, 1, 12);
    uint8_t days = DaysInMonth(date.year, date.month);
    date.day = InRange(time.Day, current.Day, 1, days);
    return SetVariableValue(control.variableIndex, offset, sizeof(date), &date);
  }
  STORED_TIME clock{InRange(time.Hour, current.Hour, 0, 23),
                    InRange(time.Minute, current.Minute, 0, 59),
                    InRange(time.Second, current.Second, 0, 59)};
  return SetVariableValue(control.variableIndex, offset, sizeof(clock), &clock);
}

bool IsDateTimeInVarStore(const SETUP_CONTROL_RECORD& control) {
  return StorageOf(Opcode(control)) == kStorageVarStore;
}

}  // namespace forms
