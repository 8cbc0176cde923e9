// The texts and raw values that the setup screens show about the machine: the board and
// firmware line, the processor, clocks and ratio, temperatures, voltages and fan speeds with
// their warning colouring, memory size and speed, one line per DIMM slot and per storage
// connector. Colours travel inside a text as escape sequences (ESC "[;37;m" label, "[;45;m"
// value, "[;42;m" warning); `SplitBoardText` takes them apart for a screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace features::boardinfo {

// Every text fits the 162-byte buffers the screens keep: 80 characters and the terminator.
inline constexpr size_t kBoardTextCharacters = 80;

enum BOARD_VALUE_ITEM : uint32_t {
  VALUE_CORE_CLOCK = 0,
  VALUE_BUS_CLOCK = 1,
  VALUE_CORE_RATIO = 2,
  VALUE_CPU_VOLTAGE = 3,
  VALUE_CPU_TEMPERATURE = 4,
  VALUE_BOARD_TEMPERATURE = 5,
  VALUE_MEMORY_SPEED = 7,
  VALUE_MEMORY_VOLTAGE = 8,
  VALUE_MEMORY_SIZE = 10,
  VALUE_12V = 11,
  VALUE_5V = 12,
  VALUE_3V3 = 13,
  VALUE_CPU_FAN = 14,
  VALUE_CHASSIS_FAN = 15,
};

enum BOARD_TEXT_ITEM : uint32_t {
  TEXT_BOARD_LINE = 0,
  TEXT_PROCESSOR = 1,
  TEXT_CORE_CLOCK = 2,
  TEXT_BUS_CLOCK = 3,
  TEXT_CORE_RATIO = 4,
  TEXT_CPU_VOLTAGE = 5,
  TEXT_CPU_TEMPERATURE = 6,
  TEXT_BOARD_TEMPERATURE = 7,
  TEXT_MEMORY = 8,
  TEXT_MEMORY_SPEED = 9,
  TEXT_MEMORY_VOLTAGE = 10,
  TEXT_ZERO_VOLTAGE = 11,
  TEXT_MEMORY_SIZE = 12,
  TEXT_3V3 = 13,
  TEXT_5V = 14,
  TEXT_12V = 15,
  TEXT_CPU_FAN = 16,
  TEXT_CHASSIS_FAN = 17,
  TEXT_SPARE_FAN = 21,
};

// The raw value of an item; 0 when its source is missing.
uint64_t GetBoardSensorValue(uint32_t item);

struct BoardText {
  bool present = false;  // false: the item has no text, or the fan variables are missing
  std::u16string text;
  uint64_t raw = 0;  // fan speeds only
};
BoardText GetBoardInfoText(uint32_t item);
// The texts as a screen draws them each pass: read once, and again only when the screen's
// refresh timer calls for it, so a pass of the main loop never waits on the platform.
inline constexpr uint32_t kBoardTextItems = TEXT_SPARE_FAN + 1;
const BoardText& SnapshotBoardText(uint32_t item);
void RefreshBoardTextSnapshot();

// "DIMM_A1: " and the module, size and speed, or "N/A".
std::u16string GetDimmSlotText(uint32_t slot);

// The storage connectors' lines (six SATA ports and the M.2 socket), built once.
inline constexpr size_t kStorageEntries = 7;
void BuildStorageList();
std::u16string_view GetStorageEntry(uint32_t index);

enum BOARD_TEXT_COLOUR : uint8_t {
  BOARD_COLOUR_LABEL,
  BOARD_COLOUR_VALUE,
  BOARD_COLOUR_WARNING,
};
struct BoardTextParts {
  std::u16string label;  // the text before the first value colour, without escapes
  std::u16string value;  // the rest, without escapes
  BOARD_TEXT_COLOUR valueColour = BOARD_COLOUR_VALUE;
};
BoardTextParts SplitBoardText(std::u16string_view text);

// Called when setup starts: the fan curves and the storage list.
void InitBoardInfo();

// What the screens take from the board information, as one record.
struct BOARD_INFO_SERVICES {
  uint8_t monitorGroupSizes[3];
  uint64_t (*sensorValue)(uint32_t item);
  uint32_t fanCount;
  uint32_t dimmSlotCount;
  std::u16string (*dimmText)(uint32_t slot);
  BoardText (*infoText)(uint32_t item);
  uint32_t lumoFanRows;
  uint32_t storageCount;
  std::u16string_view (*storageEntry)(uint32_t index);
};
extern const BOARD_INFO_SERVICES gBoardInfoServices;

}  // namespace features::boardinfo
