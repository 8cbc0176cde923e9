// Wide characters are not used by the firmware; the C++ headers need the state type only.
#pragma once
#include <stddef.h>
#include <uchar.h>
typedef unsigned short wint_t;
#define WEOF ((wint_t)0xFFFF)
