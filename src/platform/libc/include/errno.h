// The runtime keeps one error number; nothing in the firmware reads it.
#pragma once
#ifdef __cplusplus
extern "C" {
#endif
int* FirmwareErrno(void);
#ifdef __cplusplus
}
#endif
#define errno (*FirmwareErrno())
#define EDOM 33
#define EILSEQ 42
#define ERANGE 34
#define EINVAL 22
#define ENOMEM 12
