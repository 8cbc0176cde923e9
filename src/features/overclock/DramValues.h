// The values the memory controller actually runs with, shown beside the memory-timing questions
// of the tuning forms, and the voltages read from the platform's readers beside the voltage
// questions. Questions are known by their prompt string id.
#pragma once

#include <cstdint>
#include <string>

namespace features::overclock {

enum DRAM_ITEM_KIND : uint8_t {
  DRAM_ITEM_LIVE_VALUE = 1,
  DRAM_ITEM_VOLTAGE = 0xFF,
};

enum DRAM_COLUMN : uint8_t {
  DRAM_COLUMN_CHANNEL_A = 0,
  DRAM_COLUMN_CHANNEL_B = 1,
  DRAM_COLUMN_ZERO = 4,
  DRAM_COLUMN_VOLTAGE = 255,
};

// Whether the question has a live value (kind 1) or a read voltage (kind 0xFF); refreshes which
// memory channels are populated.
bool IsDramValueItem(uint16_t questionKey, uint8_t* kind);
// The text of one column: a channel's value, an empty text, "%3d" of 0, or the voltage.
std::u16string GetDramValueText(uint16_t questionKey, uint8_t column);

// The same for a processor of the given type code (1: the first generation's registers, 2 and 3:
// the later ones'; any other type has no live values).
bool IsDramValueItemForType(uint8_t type, uint16_t questionKey, uint8_t* kind);
std::u16string GetDramValueTextForType(uint8_t type, uint16_t questionKey, uint8_t column);

// The register readers of the first processor type; a termination read that the controller
// never answers gives 0.
uint32_t ReadDctTimingValue(uint16_t questionKey, uint8_t channel, bool* found);
uint32_t ReadTerminationValue(uint16_t questionKey, uint8_t channel, std::u16string* text);

std::u16string MillivoltText(uint64_t millivolts);

}  // namespace features::overclock
