/*
 * Checks the two steps behind a storage line: finding the connector's entry for a disk's place on
 * its controller, and turning a 512-byte ATA identify block into text. The blocks are built here
 * in the layout a drive returns, so no firmware or hardware is needed.
 */
#include "features/boardinfo/StorageList.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace features::boardinfo;

// Counting channel * 2 + device would give 1 for channel 0, device 1, but the entry is 2, and
// channel 1, device 0 takes 1. A place without a connector gives no index at all.
TEST(StorageEntries, PortsMapToTheBoardsConnectors) {
  const struct {
    DiskPlace place;
    std::optional<uint32_t> index;
  } cases[] = {
      {{STORAGE_INTEGRATED, kSubClassIde, 0, 0, 0, false}, 0},
      {{STORAGE_INTEGRATED, kSubClassIde, 0, 1, 0, false}, 2},  // the middle two swap
      {{STORAGE_INTEGRATED, kSubClassIde, 1, 0, 0, false}, 1},
      {{STORAGE_INTEGRATED, kSubClassIde, 0, 0, 5, false}, 4},  // the second IDE function
      {{STORAGE_INTEGRATED, kSubClassIde, 1, 1, 5, false}, std::nullopt},
      {{STORAGE_CHIPSET, 6, 2, 0, 0, false}, 4},
      {{STORAGE_CHIPSET, 6, 6, 0, 0, false}, 6},
      {{STORAGE_CHIPSET, 6, 7, 0, 0, false}, std::nullopt},   // no eighth connector
      {{STORAGE_CHIPSET, 6, 12, 0, 0, false}, std::nullopt},  // beyond the table
      {{STORAGE_INTEGRATED, 6, 0, 0, 0, false}, 4},
      {{STORAGE_INTEGRATED, 6, 4, 0, 0, false}, 0},
      {{STORAGE_INTEGRATED, 6, 1, 0, 0, true}, kStorageM2Entry},
      {{STORAGE_INTEGRATED, 6, 9, 0, 0, false}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StorageEntryIndex(c.place), c.index)
        << int(c.place.controller) << " " << c.place.channel << " " << c.place.device;
}

// The model must not exceed 40 characters, the size of the padded field. It starts at byte 54,
// which is word 27.
std::array<uint8_t, 512> Identify(const char* model) {
  std::array<uint8_t, 512> data{};
  char padded[40];
  std::memset(padded, ' ', sizeof(padded));
  std::memcpy(padded, model, std::strlen(model));
  for (size_t i = 0; i < 40; i += 2) {  // two characters a word, the first in the high byte
    data[54 + i] = static_cast<uint8_t>(padded[i + 1]);
    data[54 + i + 1] = static_cast<uint8_t>(padded[i]);
  }
  return data;
}

// Words are little-endian: word 83 lies in bytes 166 and 167.
void SetWord(std::array<uint8_t, 512>& data, size_t word, uint16_t value) {
  data[2 * word] = static_cast<uint8_t>(value);
  data[2 * word + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(StorageEntries, DiskTextsInDecimalGigabytes) {
  auto disk = Identify("LUMO SSD 2TB");
  SetWord(disk, 83, 1u << 10);  // 48-bit sector count
  const uint64_t sectors = 3907029168ull;
  // Words 100 to 103 hold the count, lowest word first. 3907029168 sectors of 512 bytes are
  // 2000398934016 bytes, and the text cuts this to 2000.3 instead of rounding up.
  for (size_t i = 0; i < 4; ++i) SetWord(disk, 100 + i, static_cast<uint16_t>(sectors >> (16 * i)));
  EXPECT_EQ(StorageDiskText(disk), u"LUMO SSD 2TB (2000.3GB)");
  auto optical = Identify("LUMO DVD");
  // Bit 15 of word 0 marks an ATAPI device, whose text has no size.
  SetWord(optical, 0, 0x8580);
  EXPECT_EQ(StorageDiskText(optical), u"LUMO DVD ATAPI");
  EXPECT_EQ(StorageLabel(kStorageM2Entry, false), u"\x1b[;37;mM.2: \x1b[;45;m");
  EXPECT_EQ(StorageLabel(kStorageM2Entry, true), u"\x1b[;37;mSATA6G_7: \x1b[;45;m");
}

}  // namespace
