// The system table's configuration tables, under the engine's name for the lookup.
#pragma once

#include "platform/Firmware.h"

// The vendor table whose GUID matches, or null.
inline void* FindConfigurationTable(const EFI_GUID& guid) {
  return platform::FindConfigurationTable(guid);
}
