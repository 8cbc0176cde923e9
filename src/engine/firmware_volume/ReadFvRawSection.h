// Reading a firmware file's raw section from whichever volume has it.
#pragma once

#include "platform/Pool.h"

namespace engine {

// Tries the Firmware Volume 2 handles in order and gives the raw section (instance 0) of
// `fileName` from the first volume that has it, in a buffer that the volume allocated.
// BUFFER_TOO_SMALL from a volume ends the search with that status; NOT_FOUND when no volume has
// the file's raw section. Takes the handle array, as LocateHandleBuffer gives it, and frees it in
// every case.
EFI_STATUS ReadFvRawSection(const EFI_GUID& fileName, platform::PoolPtr<uint8_t>& buffer,
                            UINTN& size, UINTN handleCount, platform::PoolPtr<EFI_HANDLE> handles);

}  // namespace engine
