// The fields of the date and time dialog and the limits an entry is held to.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace screens {

enum DATE_TIME_FIELD : uint8_t {
  FIELD_YEAR,
  FIELD_MONTH,
  FIELD_DAY,
  FIELD_HOUR,
  FIELD_MINUTE,
  FIELD_SECOND,
};

inline constexpr uint16_t kFirstYear = 1998;
inline constexpr uint16_t kLastYear = 2097;

// Stores an entry into the time: a year outside the kept range becomes the nearer bound; month
// and day go to 1 when 0 and to their last value when above it; an hour, minute or second past
// its last value becomes 0. A change of year or month cuts the day to the month's length, so
// 29 February never survives into a common year.
void StoreDateTimeField(EFI_TIME& time, DATE_TIME_FIELD field, int64_t value);
// The field's value as the dialog shows it.
int64_t DateTimeFieldValue(const EFI_TIME& time, DATE_TIME_FIELD field);

}  // namespace screens
