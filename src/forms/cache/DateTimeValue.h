// The value of a DATE or TIME question: kept by the real-time clock, the wake-up timer or the
// question's var store, as its flags say. Values travel as EFI_TIME.
#pragma once

#include "forms/records/SetupControlRecord.h"
#include "platform/uefi/Base.h"

namespace forms {

// A var-store date: {u16 year, u8 month, u8 day}; a var-store time: {u8 hour, minute, second}.
struct __attribute__((packed)) STORED_DATE {
  uint16_t year;
  uint8_t month;
  uint8_t day;
};
static_assert(sizeof(STORED_DATE) == 4);
struct STORED_TIME {
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
};
static_assert(sizeof(STORED_TIME) == 3);

EFI_STATUS GetDateTimeValue(const SETUP_CONTROL_RECORD& control, EFI_TIME* time);
// A var-store field out of range keeps the value stored now when that is valid, else becomes
// the lowest valid one (1 for month and day, 0 for the time fields); a day must exist in its
// month. Clock and timer values go to the runtime services as they are.
EFI_STATUS SetDateTimeValue(const SETUP_CONTROL_RECORD& control, const EFI_TIME& time);
// True when the question's value lives in its var store rather than in a clock.
bool IsDateTimeInVarStore(const SETUP_CONTROL_RECORD& control);

}  // namespace forms
