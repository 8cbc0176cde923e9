#include "screens/popups/DateTimeFields.h"

#include <algorithm>

#include "forms/cache/Calendar.h"

namespace screens {
namespace {

uint8_t Wrapped(int64_t value, int64_t last) {
  return value < 0 || value > last ? 0 : static_cast<uint8_t>(value);
}

uint8_t Bounded(int64_t value, int64_t last) {
  return static_cast<uint8_t>(std::clamp<int64_t>(value, 1, last));
}

void CutDay(EFI_TIME& time) {
  time.Day = std::min(time.Day, forms::DaysInMonth(time.Year, time.Month));
}

}  // namespace

void StoreDateTimeField(EFI_TIME& time, DATE_TIME_FIELD field, int64_t value) {
  switch (field) {
    case FIELD_YEAR:
      time.Year = static_cast<uint16_t>(std::clamp<int64_t>(value, kFirstYear, kLastYear));
      CutDay(time);
      return;
    case FIELD_MONTH:
      time.Month = Bounded(value, 12);
      CutDay(time);
      return;
    case FIELD_DAY:
      time.Day = Bounded(value, forms::DaysInMonth(time.Year, time.Month));
      return;
    case FIELD_HOUR:
      time.Hour = Wrapped(value, 23);
      return;
    case FIELD_MINUTE:
      time.Minute = Wrapped(value, 59);
      return;
    case FIELD_SECOND:
      time.Second = Wrapped(value, 59);
      return;
  }
}

int64_t DateTimeFieldValue(const EFI_TIME& time, DATE_TIME_FIELD field) {
  switch (field) {
    case FIELD_YEAR:
      return time.Year;
    case FIELD_MONTH:
      return time.Month;
    case FIELD_DAY:
      return time.Day;
    case FIELD_HOUR:
      return time.Hour;
    case FIELD_MINUTE:
      return time.Minute;
    case FIELD_SECOND:
      return time.Second;
  }
  return 0;
}

}  // namespace screens
