// DATE and TIME questions kept in a var store: out-of-range fields fall back to the stored value
// or the lowest valid one, and a day must exist in its month.
#include "forms/cache/Calendar.h"
#include "forms/cache/DateTimeValue.h"
#include "forms/cache/DayOfWeek.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A DATE or TIME question of the var store at `offset`.
std::array<uint8_t, 14> Question(uint8_t op, uint8_t offset) {
  return {op, 14, 0, 0, 0, 0, 1, 0, 1, 0, offset, 0, 0, 0};
}

class DateTime : public BoardCache {
 protected:
  SETUP_CONTROL_RECORD Bound(const std::array<uint8_t, 14>& op) {
    SETUP_CONTROL_RECORD control{};
    control.variableIndex = kSetupVariable;
    control.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
    return control;
  }
  std::array<uint8_t, 14> date = Question(0x1A, 0);
  std::array<uint8_t, 14> time = Question(0x1B, 4);
};

TEST_F(DateTime, OutOfRangeFieldsFallBack) {
  // Stored: 2024-04-30 10:20:30.
  firmware.SetVariable(u"Setup", kSetupVendor, {0xE8, 0x07, 4, 30, 10, 20, 30});
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  SETUP_CONTROL_RECORD dateControl = Bound(date);
  SETUP_CONTROL_RECORD timeControl = Bound(time);

  struct Case {
    uint8_t month, day;
    Bytes stored;  // month, day after the set
  };
  for (const Case& c : {Case{13, 5, {4, 5}}, Case{0, 5, {4, 5}}, Case{2, 30, {2, 1}},
                        Case{2, 29, {2, 29}}, Case{6, 0, {6, 30}}, Case{12, 31, {12, 31}}}) {
    firmware.SetVariable(u"Setup", kSetupVendor, {0xE8, 0x07, 4, 30, 10, 20, 30});
    ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
    EFI_TIME wanted{};
    wanted.Year = 2024;
    wanted.Month = c.month;
    wanted.Day = c.day;
    ASSERT_EQ(SetDateTimeValue(dateControl, wanted), EFI_SUCCESS);
    Bytes cached = Cached(kSetupVariable);
    EXPECT_EQ(Bytes(cached.begin() + 2, cached.begin() + 4), c.stored)
        << int{c.month} << "-" << int{c.day};
  }

  EFI_TIME wanted{};
  wanted.Hour = 24;
  wanted.Minute = 60;
  wanted.Second = 60;
  ASSERT_EQ(SetDateTimeValue(timeControl, wanted), EFI_SUCCESS);
  EFI_TIME read{};
  ASSERT_EQ(GetDateTimeValue(timeControl, &read), EFI_SUCCESS);
  EXPECT_EQ(read.Hour, 10);
  EXPECT_EQ(read.Minute, 20);
  EXPECT_EQ(read.Second, 30);
  ASSERT_EQ(GetDateTimeValue(dateControl, &read), EFI_SUCCESS);
  EXPECT_EQ(read.Year, 2024);
  // Nothing reaches storage before a save.
  EXPECT_EQ(Stored(u"Setup", kSetupVendor), (Bytes{0xE8, 0x07, 4, 30, 10, 20, 30}));
}

TEST_F(DateTime, UnsupportedStorageIsRefused) {
  ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  date[13] = 0x30;
  EFI_TIME value{};
  EXPECT_EQ(GetDateTimeValue(Bound(date), &value), EFI_UNSUPPORTED);
  EXPECT_EQ(SetDateTimeValue(Bound(date), value), EFI_UNSUPPORTED);
}

}  // namespace
}  // namespace forms::test

namespace {

TEST(DayOfWeek, KnownDatesFallOnTheirWeekdays) {
  struct Case {
    uint16_t year;
    uint8_t month, day, weekday;
  };
  const Case cases[] = {
      {2000, 1, 1, forms::WEEKDAY_SATURDAY},  {2026, 12, 18, forms::WEEKDAY_FRIDAY},
      {2024, 2, 29, forms::WEEKDAY_THURSDAY}, {2024, 3, 1, forms::WEEKDAY_FRIDAY},
      {1999, 12, 31, forms::WEEKDAY_FRIDAY},  {2000, 2, 29, forms::WEEKDAY_TUESDAY},
      {2000, 3, 1, forms::WEEKDAY_WEDNESDAY}, {2100, 12, 31, forms::WEEKDAY_FRIDAY},
      {1990, 1, 1, forms::WEEKDAY_MONDAY},    {2027, 1, 3, forms::WEEKDAY_SUNDAY},
  };
  for (const Case& c : cases) {
    EFI_TIME time{};
    time.Year = c.year;
    time.Month = c.month;
    time.Day = c.day;
    EXPECT_EQ(forms::GetDayOfWeek(time), c.weekday)
        << c.year << "-" << int{c.month} << "-" << int{c.day};
  }
}

TEST(Calendar, CenturiesAreLeapOnlyEveryFourHundredYears) {
  struct Case {
    uint32_t year, month;
    uint8_t days;
  };
  const Case cases[] = {
      {2024, 2, 29}, {2023, 2, 28},  {2000, 2, 29}, {1900, 2, 28},  {2100, 2, 28},
      {2023, 4, 30}, {2023, 12, 31}, {2023, 0, 31}, {2023, 13, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

}  // namespace
