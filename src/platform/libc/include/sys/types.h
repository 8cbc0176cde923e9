// The POSIX size and file-offset types that C library headers name.
#pragma once
#include <stddef.h>
typedef long long off_t;
typedef long long ssize_t;
