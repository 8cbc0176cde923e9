// The firmware has no streams; these declarations exist for the C++ headers and are never defined.
#pragma once
#include <stdarg.h>
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
typedef struct FirmwareNoFile FILE;
typedef long long fpos_t;
#define EOF (-1)
#define BUFSIZ 512
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
int remove(const char* path);
int rename(const char* from, const char* to);
int snprintf(char* buf, size_t n, const char* fmt, ...);
int vsnprintf(char* buf, size_t n, const char* fmt, va_list args);
int sprintf(char* buf, const char* fmt, ...);
int vsprintf(char* buf, const char* fmt, va_list args);
int sscanf(const char* s, const char* fmt, ...);
#ifdef __cplusplus
}
#endif
