#include "forms/cache/DayOfWeek.h"

namespace forms {

// Zeller's congruence with March as the first month of the year, so that February's leap day
// comes last; the year is split into its century and the year within it.
uint8_t GetDayOfWeek(const EFI_TIME& time) {
  const int32_t month = time.Month;
  const int32_t m = month > 2 ? month - 2 : month + 10;
  const int32_t y = month > 2 ? time.Year : time.Year - 1;
  const int32_t c = y / 100;
  const int32_t r = y - 100 * c;
  const int32_t days = r + 5 * c + (13 * m - 1) / 5 + c / 4 + r / 4 + time.Day;
  return static_cast<uint8_t>(((days % 7) + 7) % 7);
}

}  // namespace forms
