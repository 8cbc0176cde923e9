#include "gui/widgets/EditedFields.h"

#include "forms/cache/Calendar.h"

namespace gui::widgets {
namespace {

// One step of a field that runs first … last and wraps at the ends only: a value outside
// the range moves by one like any other, so a stored value is never replaced by a guess.
int32_t Wrap(int32_t value, int32_t first, int32_t last, FieldStep step) {
  if (step == FieldStep::kUp) return value == last ? first : value + 1;
  return value == first ? last : value - 1;
}

int32_t LastDay(const EditedDate& date) {
  return forms::DaysInMonth(static_cast<uint32_t>(date.year), static_cast<uint32_t>(date.month));
}

// A day past the end of its month (31 February after a month step) becomes the last day.
void KeepDayInMonth(EditedDate& date) {
  if (date.day > LastDay(date)) date.day = LastDay(date);
}

void StepDay(EditedDate& date, FieldStep step) {
  const int32_t last = LastDay(date);
  if (step == FieldStep::kUp) {
    date.day = date.day >= last ? 1 : date.day + 1;
  } else {
    date.day = date.day <= 1 || date.day > last ? last : date.day - 1;
  }
}

}  // namespace

void StepDateField(EditedDate& date, int32_t field, FieldStep step) {
  switch (field) {
    case 0:
      StepDay(date, step);
      return;
    case 1:
      date.month = Wrap(date.month, 1, 12, step);
      KeepDayInMonth(date);
      return;
    case 2:
      date.year = Wrap(date.year, EDITOR_FIRST_YEAR, EDITOR_LAST_YEAR, step);
      KeepDayInMonth(date);
      return;
    default:
      return;
  }
}

void StepTimeField(EditedTime& time, int32_t field, FieldStep step) {
  switch (field) {
    case 0:
      time.hour = Wrap(time.hour, 0, 23, step);
      return;
    case 1:
      time.minute = Wrap(time.minute, 0, 59, step);
      return;
    case 2:
      time.second = Wrap(time.second, 0, 59, step);
      return;
    default:
      return;
  }
}

int32_t DateFieldValue(const EditedDate& date, int32_t field) {
  if (field == 0) return date.day;
  return field == 1 ? date.month : date.year;
}

int32_t TimeFieldValue(const EditedTime& time, int32_t field) {
  if (field == 0) return time.hour;
  return field == 1 ? time.minute : time.second;
}

}  // namespace gui::widgets
