// The weekday of a date, for the date controls and the graphical clock alike.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace forms {

enum WEEKDAY : uint8_t {
  WEEKDAY_SUNDAY = 0,
  WEEKDAY_MONDAY,
  WEEKDAY_TUESDAY,
  WEEKDAY_WEDNESDAY,
  WEEKDAY_THURSDAY,
  WEEKDAY_FRIDAY,
  WEEKDAY_SATURDAY,
};

// 0 (Sunday) to 6 from the year, month and day of the time (the Gregorian calendar).
uint8_t GetDayOfWeek(const EFI_TIME& time);

}  // namespace forms
