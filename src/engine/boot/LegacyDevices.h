// Legacy (BBS) device groups: one BBS boot option per device type stands for a group of
// devices, whose order and enabled state live in LegacyDevOrder. The groups are kept in step
// with BootOrder, and before a legacy boot the BBS table's priorities are written so that the
// chosen device, then the rest of the boot order, is tried in turn. Everything goes through the
// platform's legacy BIOS interface; without one every operation fails and changes nothing.
#pragma once

#include <span>
#include <vector>

#include "engine/boot/BootOptions.h"
#include "forms/cache/VariableCache.h"
#include "platform/uefi/LegacyBios.h"

inline constexpr EFI_GUID LEGACY_DEV_ORDER_GUID = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};
inline constexpr EFI_GUID DISABLED_DEVS_GUID = {
    0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
// Told when loading defaults changed the stored groups.
inline constexpr EFI_GUID LEGACY_DEV_ORDER_CHANGED_GUID = {
    0x1B6BC809, 0xC986, 0x4937, {0x93, 0x4F, 0x1E, 0xA5, 0x86, 0x22, 0xFE, 0x50}};

// BBS device types of a group.
inline constexpr uint32_t BBS_TYPE_FLOPPY = 1;
inline constexpr uint32_t BBS_TYPE_HARDDISK = 2;
inline constexpr uint32_t BBS_TYPE_CDROM = 3;
inline constexpr uint32_t BBS_TYPE_USB = 5;
inline constexpr uint32_t BBS_TYPE_EMBEDDED_NETWORK = 6;
inline constexpr uint32_t BBS_TYPE_BEV = 0x80;
// An index of 0xFF00 or more is a disabled device (its low byte is the BBS index).
inline constexpr uint16_t kDisabledDeviceMark = 0xFF00;

// Where the platform's legacy disks say which BBS entry they are.
inline constexpr uint8_t LEGACY_DEVICE_LOCATION_SUBTYPE = 9;

// Turns a device's handle into its messaging-path text ("SATA 2", "USB 3", ...), a new pool
// text; null gives none. An ATAPI device reads whether it speaks SATA in the legacy BIOS's HDD
// information, by its BBS index. Handed in by the special controls, which own that text.
extern char16_t* (*gLegacyMessagingText)(EFI_HANDLE device, uint16_t bbsIndex,
                                         std::span<const uint8_t> hddInfo);

EFI_STATUS LocateLegacyBios();
void RebuildLegacyDevOrder();
bool MatchBbsOptionToGroup(const BOOT_OPTION& option, uint32_t groupType, EFI_HANDLE device);
bool IsDeviceInDisabledDevs(const BBS_TABLE& entry);
// After defaults are loaded: the default groups in BootOrder's order replace `current`'s data;
// a BootOrder number that names no option, a missing group or one that does not fit keeps it.
EFI_STATUS SyncLegacyDevOrderToBootOrder(forms::VARIABLE_CACHE_ENTRY& current,
                                         const forms::VARIABLE_CACHE_ENTRY& defaults);
// The board's default groups (DefaultLegacyDevOrder) fitted to the devices now present: for each
// current group the first default group of its type (for hard disks, also on the same kind of bus,
// USB or not). Empty when there is no legacy BIOS, no current order or one of another size, or
// when a default group cannot be walked; the current order itself when the defaults leave devices
// out.
std::vector<uint8_t> MatchDefaultLegacyDevOrder(std::span<const uint8_t> defaults);
// The whole device path (end node included) of the device of a BBS entry; empty without a legacy
// BIOS, an entry of that index or a path.
std::vector<uint8_t> BbsDevicePath(uint16_t bbsIndex);
// True when the handle's device path passes through a USB node.
bool IsUsbDeviceHandle(EFI_HANDLE handle);
EFI_STATUS AssignBootPriorities(const BOOT_OPTION& option, const uint16_t* rest, size_t count);
EFI_STATUS SelectBbsDeviceForBoot(const BOOT_OPTION& option, uint16_t position);
void AssignGroupPriorities(std::span<BBS_TABLE> table, uint16_t* counter,
                           const BOOT_OPTION& option);
void PrioritizeRemainingBbsDevices(std::span<BBS_TABLE> table, uint16_t start);

// Forgets the located interface (the host's tests start each case from nothing).
void ResetLegacyBios();
