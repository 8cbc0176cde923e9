// Boot-now entries: every boot target once, for the boot-device menus. Every UEFI option is one
// entry and a BBS option one per device of its legacy group, numbered from 0 in list order (or,
// in order mode, in the order of the cached BootOrder); hidden options take an index too.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/uefi/Base.h"

struct BOOT_OPTION;

struct BOOT_NOW_ENTRY {
  const char16_t* name;  // the option's or the device's, not owned; null for a hidden option
  uint32_t position;
};

extern std::vector<BOOT_NOW_ENTRY> gBootNowList;
// The entry chosen in the last popup; 0 when it was left with Esc or failed.
extern uint16_t gBootNowSelection;

inline constexpr uint8_t BOOT_NOW_LIST_ORDER = 0;
inline constexpr uint8_t BOOT_NOW_BOOT_ORDER = 1;

uint16_t CountBootNowEntries();
// The indexes of a BBS option's group in the cached LegacyDevOrder; false when the group does not
// lie inside the cached variable.
bool ReadCachedLegacyGroup(const BOOT_OPTION& option, std::vector<uint16_t>* indexes);
// Null for a hidden option and past the last entry.
const char16_t* GetBootNowEntryName(uint16_t n, uint64_t unused, uint8_t orderMode);
// `checkOrder`: judged by the cached orders (an entry outside the enabled part is disabled)
// rather than by the option's active flag and the group's disabled marker.
bool IsBootNowEntryDisabled(uint16_t n, uint64_t unused, uint8_t orderMode, uint8_t checkOrder);
bool IsBootOptionDisabled(const BOOT_OPTION& option, uint8_t checkOrder);
bool IsBbsDeviceDisabled(const BOOT_OPTION& option, uint16_t position, uint8_t checkOrder);

// Fills gBootNowList for a boot menu; the variable cache's failure to load is returned.
EFI_STATUS BuildBootNowList();
