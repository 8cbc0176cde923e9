// Boot-now entries: every UEFI option is one entry, a BBS option one per legacy device.
#pragma once

#include <cstdint>

uint16_t CountBootNowEntries();
