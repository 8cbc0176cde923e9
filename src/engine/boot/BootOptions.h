// The in-memory lists of the platform's boot and driver options, rebuilt from NVRAM at every
// power-on, and the normal form of BootOrder and DriverOrder written back from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/uefi/Base.h"
#include "platform/uefi/DevicePath.h"

inline constexpr size_t BBS_DEVICE_NAME_LENGTH = 51;

// One legacy device of a BBS option's group.
struct BBS_DEVICE_ENTRY {
  uint16_t bbsIndex = 0;
  char16_t name[BBS_DEVICE_NAME_LENGTH] = {};
};

// One boot or driver option. The device path keeps the whole stored file path list.
struct BOOT_OPTION {
  uint16_t number = 0;
  uint32_t attributes = 0;
  std::u16string description;
  std::vector<uint8_t> devicePath;
  std::vector<uint8_t> optionalData;
  uint64_t legacyGroupOffset = 0;
  std::vector<BBS_DEVICE_ENTRY> legacyDevices;

  bool active() const;
  bool hidden() const;
  bool isBbs() const;
  uint16_t legacyDeviceCount() const { return static_cast<uint16_t>(legacyDevices.size()); }
  // The first path of the list, for the firmware's path services; it stays owned here.
  EFI_DEVICE_PATH_PROTOCOL* path() {
    return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(devicePath.data());
  }
  const void* optionalDataOrNull() const {
    return optionalData.empty() ? nullptr : optionalData.data();
  }
};

enum LOAD_OPTION_KIND : uint8_t { LOAD_OPTION_KIND_BOOT = 0, LOAD_OPTION_KIND_DRIVER = 1 };

// In the order in which the variable walk met the variables.
extern std::vector<BOOT_OPTION> gBootOptions;
extern std::vector<BOOT_OPTION> gDriverOptions;
// The highest number that names no option of its list; a cached order slot holding it is
// disabled.
extern uint16_t gBootOrderDisabledMarker;
extern uint16_t gDriverOrderDisabledMarker;

// Rebuilds both lists, the Key#### hot keys, the markers, BootOrder, DriverOrder and the
// counters. The Unicode Collation lookup's failure when there is none.
EFI_STATUS EnumerateLoadOptions();

BOOT_OPTION* FindBootOption(uint16_t number);
BOOT_OPTION* FindDriverOption(uint16_t number);

// The text to show for an option: for a BBS option its group's name, else (and when the group
// cannot be read) the description. Not a copy.
const char16_t* GetBootOptionName(const BOOT_OPTION& option);
// A BBS option's group by its first device in the cached LegacyDevOrder: that device's name,
// "Disabled in BBS Order" when the first slot is disabled, the description when no device of
// the option has that index; null when the group cannot be read.
const char16_t* GetLegacyGroupName(const BOOT_OPTION& option);

// Moves hidden options behind the visible ones in one pass; visible ones keep their order.
void MoveHiddenOptionsBack(LOAD_OPTION_KIND kind, uint16_t* order, size_t count);

// The normal forms of the stored orders: active options named by the stored order (each once),
// then the other active options, then the inactive ones, hidden options last; written back.
void NormalizeBootOrder();
void NormalizeDriverOrder();
