#include "engine/boot/BootNowEntries.h"

#include "engine/boot/BootOptions.h"

uint16_t CountBootNowEntries() {
  uint16_t count = 0;
  for (const auto& option : gBootOptions)
    count = static_cast<uint16_t>(count + (option.isBbs() ? option.legacyDeviceCount() : 1));
  return count;
}
