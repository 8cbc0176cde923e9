// The Gregorian calendar's leap year and month lengths, for every editor and store of a date.
#pragma once

#include <cstdint>

namespace forms {

constexpr bool IsLeapYear(uint32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// 1 to 12; any other month counts as 31 days, so a bad month never shortens a day.
constexpr uint8_t DaysInMonth(uint32_t year, uint32_t month) {
  constexpr uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

}  // namespace forms
