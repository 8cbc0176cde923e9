#include "screens/popups/DateTimeFields.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

EFI_TIME Time(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 12) {
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  time.Hour = hour;
  return time;
}

TEST(DateTimeFieldsTest, EntriesAreHeldToTheCalendar) {
  struct Case {
    EFI_TIME before;
    DATE_TIME_FIELD field;
    int64_t value;
    EFI_TIME after;
  } cases[] = {
      {Time(2026, 1, 31), FIELD_MONTH, 2, Time(2026, 2, 28)},
      {Time(2024, 1, 31), FIELD_MONTH, 2, Time(2024, 2, 29)},
      // A year change cuts the day as well: 29 February does not outlive its leap year.
      {Time(2024, 2, 29), FIELD_YEAR, 2025, Time(2025, 2, 28)},
      {Time(2000, 2, 29), FIELD_YEAR, 2000, Time(2000, 2, 29)},
      {Time(2026, 5, 10), FIELD_YEAR, 1970, Time(1998, 5, 10)},
      {Time(2026, 5, 10), FIELD_YEAR, 2999, Time(2097, 5, 10)},
      {Time(2026, 5, 10), FIELD_MONTH, 0, Time(2026, 1, 10)},
      {Time(2026, 5, 10), FIELD_MONTH, 13, Time(2026, 12, 10)},
      {Time(2026, 4, 10), FIELD_DAY, 31, Time(2026, 4, 30)},
      {Time(2026, 4, 10), FIELD_DAY, 0, Time(2026, 4, 1)},
      {Time(2026, 4, 10), FIELD_HOUR, 24, Time(2026, 4, 10, 0)},
  };
  for (const Case& c : cases) {
    EFI_TIME time = c.before;
    StoreDateTimeField(time, c.field, c.value);
    EXPECT_EQ(time.Year, c.after.Year) << int(c.field) << " " << c.value;
    EXPECT_EQ(time.Month, c.after.Month) << int(c.field) << " " << c.value;
    EXPECT_EQ(time.Day, c.after.Day) << int(c.field) << " " << c.value;
    EXPECT_EQ(time.Hour, c.after.Hour) << int(c.field) << " " << c.value;
  }
}

TEST(DateTimeFieldsTest, MinutesAndSecondsPastTheirLastValueBecomeZero) {
  EFI_TIME time = Time(2026, 4, 10);
  StoreDateTimeField(time, FIELD_MINUTE, 60);
  StoreDateTimeField(time, FIELD_SECOND, 75);
  EXPECT_EQ(time.Minute, 0);
  EXPECT_EQ(time.Second, 0);
  StoreDateTimeField(time, FIELD_SECOND, 59);
  EXPECT_EQ(time.Second, 59);
  EXPECT_EQ(time.Day, 10);
}

}  // namespace
}  // namespace screens
