// The storage connectors' lines of the board information: which of the six SATA ports or the
// M.2 socket a disk hangs on, and what the disk is, from its identify data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace features::boardinfo {

inline constexpr uint32_t kStorageM2Entry = 6;

// Where a disk's controller sits: the processor's own SATA controller or the chipset's bridge.
enum STORAGE_CONTROLLER : uint8_t {
  STORAGE_INTEGRATED,
  STORAGE_CHIPSET,
};
inline constexpr uint8_t kSubClassIde = 1;

struct DiskPlace {
  STORAGE_CONTROLLER controller;
  uint8_t subClass;  // the controller's mode: 1 IDE, else AHCI
  uint32_t channel;  // from the disk's WhichIde
  uint32_t device;
  uint8_t pciFunction;  // of the disk's PCI node
  bool m2Selected;      // the board's SATA/M.2 select says the port is the M.2 socket's
};

// The connector line a disk belongs on, or none when its port has no connector of the board.
std::optional<uint32_t> StorageEntryIndex(const DiskPlace& place);
// "SATA6G_n: " or "M.2: " in the label colour, then the value colour.
std::u16string StorageLabel(uint32_t index, bool packetDevice);
// The model and size (or "ATAPI") from 512 bytes of identify data.
std::u16string StorageDiskText(std::span<const uint8_t> identify);

}  // namespace features::boardinfo
