// NVRAM variable reads that allocate their buffer.
#pragma once

#include <functional>

#include "platform/uefi/Base.h"

// Whether the variable exists, whatever its size.
bool VariableExists(const char16_t* name, const EFI_GUID& vendor);

// Reads a variable into a new zeroed buffer one byte longer than its data (so that a text
// variable is always terminated). *size receives the data size; it is what GetVariable
// reported also when the read fails. The attributes are written back when `attributes` is
// not null. Null when the variable does not exist, cannot be read or the pool is exhausted.
void* ReadVariableAlloc(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                        UINTN* size);

// Reads a variable into the caller's pool buffer *buffer of *size bytes (none when *buffer is
// null). When that is too small the buffer is freed, one of the reported size allocated into
// *buffer and the read repeated; OUT_OF_RESOURCES (with *buffer null) when that allocation
// fails.
EFI_STATUS ReadVariableRealloc(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                               UINTN* size, void** buffer);

// Calls `visit` with every variable name (and its size in bytes with the terminator) and vendor
// that GetNextVariableName reports, growing the name buffer as the platform asks. The walk ends
// at NOT_FOUND or at any other failure.
void ForEachVariableName(
    const std::function<void(char16_t* name, UINTN nameBytes, const EFI_GUID& vendor)>& visit);
