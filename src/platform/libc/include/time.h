// Calendar time comes from the firmware's runtime services, not from here.
#pragma once
#include <stddef.h>
typedef long long time_t;
typedef long long clock_t;
struct tm {
  int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};
struct timespec {
  time_t tv_sec;
  long tv_nsec;
};
#define CLOCKS_PER_SEC 1000
