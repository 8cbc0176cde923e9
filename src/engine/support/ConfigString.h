// Reading and trimming HII configuration strings: "GUID=…&NAME=…&PATH=…&OFFSET=…&WIDTH=…&VALUE=…".
#pragma once

#include "platform/uefi/Base.h"

// The handle of the device path in the string's PATH= value. The path comes from another
// driver, so it must be whole nodes that end in an end node, with a first node of a real type
// (hardware, ACPI, messaging, media, BBS) or the end; NOT_FOUND when it is not, when there is no
// PATH= or when no handle has the path.
EFI_STATUS FindHandleFromConfigPath(const char16_t* config, EFI_HANDLE* handle);

// Removes every "&VALUE=…" pair (up to the next '&' or the end) in place, which turns a
// configuration into the request for it. Reads no further than `bufferSize` bytes.
void StripConfigValues(char16_t* config, UINTN bufferSize);
