// Calendar rules for the date and time editors and the clock: the Gregorian leap year, the
// length of a month and the day of the week.
#pragma once

#include <cstdint>

namespace gui::widgets {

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

// 0 Sunday … 6 Saturday, by Zeller's congruence: months counted from March, so January and
// February belong to the year before.
constexpr uint32_t DayOfWeek(uint32_t year, uint32_t month, uint32_t day) {
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  const uint32_t k = year % 100;
  const uint32_t j = year / 100;
  const uint32_t h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
  return (h + 6) % 7;  // Zeller counts from Saturday
}

}  // namespace gui::widgets
