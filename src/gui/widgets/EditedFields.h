// The three numbers that the date and time editors change with their arrow buttons and keys,
// and the rules by which each field steps. Each field wraps on its own; a date's day is kept
// within its month whenever the month or the year changes.
#pragma once

#include <array>
#include <cstdint>

namespace gui::widgets {

enum class FieldStep : int8_t { kDown = -1, kUp = 1 };

// Day, month, year.
struct EditedDate {
  int32_t day = 0;
  int32_t month = 0;
  int32_t year = 0;
};

// Hour, minute, second.
struct EditedTime {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

inline constexpr int32_t EDITOR_FIRST_YEAR = 1990;
inline constexpr int32_t EDITOR_LAST_YEAR = 2100;

// Fields are numbered in the panel's order: 0 day (hour), 1 month (minute), 2 year (second).
inline constexpr int32_t EDITED_FIELD_COUNT = 3;

void StepDateField(EditedDate& date, int32_t field, FieldStep step);
void StepTimeField(EditedTime& time, int32_t field, FieldStep step);

// The value of a field by its number.
int32_t DateFieldValue(const EditedDate& date, int32_t field);
int32_t TimeFieldValue(const EditedTime& time, int32_t field);

}  // namespace gui::widgets
