/*
 * Checks date and time stepping on plain structs, with no widget or screen. The step functions
 * change one field in place, chosen by index, and that field wraps at its own end without carrying
 * into the next. The one effect across fields is that a month or year step cuts a day the new
 * month lacks.
 */
#include "gui/widgets/EditedFields.h"

#include <gtest/gtest.h>

#include <vector>

namespace gui::widgets {
namespace {

// Works on its own copy of the date and records the day after each step, so entry 0 is the result
// of the first step, not the start.
std::vector<int32_t> DaysStepped(EditedDate date, FieldStep step, int count) {
  std::vector<int32_t> days;
  for (int i = 0; i < count; ++i) {
    StepDateField(date, 0, step);
    days.push_back(date.day);
  }
  return days;
}

TEST(EditedFields, DayWrapsAtTheEndOfFebruaryByTheGregorianRule) {
  struct Case {
    int32_t year;
    std::vector<int32_t> up;  // from 28
    int32_t downFromFirst;
  };
  // 2100 divides by 100 but not by 400, so 28 steps to 1; 2000 divides by 400 and has a 29th.
  const Case cases[] = {
      {2000, {29, 1}, 29}, {2100, {1, 2}, 28}, {2004, {29, 1}, 29}, {2003, {1, 2}, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(DaysStepped({28, 2, c.year}, FieldStep::kUp, 2), c.up);
    EXPECT_EQ(DaysStepped({1, 2, c.year}, FieldStep::kDown, 1)[0], c.downFromFirst);
  }
}

TEST(EditedFields, MonthAndYearWrapAtTheirEnds) {
  // Day 15 exists in every month, so no cut interferes. Had the month carried from 12 to 1, the
  // year would end one past EDITOR_FIRST_YEAR.
  EditedDate date{15, 12, 2100};
  StepDateField(date, 1, FieldStep::kUp);
  StepDateField(date, 2, FieldStep::kUp);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.year, EDITOR_FIRST_YEAR);
  StepDateField(date, 1, FieldStep::kDown);
  StepDateField(date, 2, FieldStep::kDown);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.year, EDITOR_LAST_YEAR);
  EXPECT_EQ(date.day, 15);
}

TEST(EditedFields, AMonthOrYearChangeKeepsTheDayInsideTheMonth) {
  EditedDate date{31, 1, 2024};
  StepDateField(date, 1, FieldStep::kUp);  // February of a leap year
  EXPECT_EQ(date.day, 29);
  StepDateField(date, 2, FieldStep::kUp);  // 2025: no 29 February
  EXPECT_EQ(date.day, 28);
  StepDateField(date, 0, FieldStep::kUp);  // and the day then wraps, never reaching 29
  EXPECT_EQ(date.day, 1);
  // The cut is not special to February: 31 March becomes 30 April.
  EditedDate april{31, 3, 2024};
  StepDateField(april, 1, FieldStep::kUp);
  EXPECT_EQ(april.day, 30);
}

TEST(EditedFields, TimeFieldsWrapAloneWithoutCarrying) {
  EditedTime time{23, 59, 59};
  // The hour is stepped first, so a carry from a later field would show as 1 instead of 0.
  for (int32_t field = 0; field < EDITED_FIELD_COUNT; ++field) {
    StepTimeField(time, field, FieldStep::kUp);
  }
  EXPECT_EQ(time.hour, 0);
  EXPECT_EQ(time.minute, 0);
  EXPECT_EQ(time.second, 0);
  for (int32_t field = 0; field < EDITED_FIELD_COUNT; ++field) {
    StepTimeField(time, field, FieldStep::kDown);
  }
  EXPECT_EQ(TimeFieldValue(time, 0), 23);
  EXPECT_EQ(TimeFieldValue(time, 1), 59);
  EXPECT_EQ(TimeFieldValue(time, 2), 59);
}

}  // namespace
}  // namespace gui::widgets
