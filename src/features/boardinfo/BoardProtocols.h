// The platform's board-information interfaces that the setup screens read: clocks, sensors, the
// CPU voltage, the processor name, the memory modules and the memory profile. Platform drivers
// outside the front end install them; only the fields named here are relied on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/Base.h"

namespace features::boardinfo {

// A record of clock values: base clock, bus clock (tenths of MHz), core ratio (thousandths),
// memory speed (MHz) and memory size (MB).
inline constexpr EFI_GUID BOARD_CLOCK_INFO_GUID = {
    0xC95F8BD2, 0x6C07, 0x488D, {0x95, 0xD3, 0x60, 0x35, 0x97, 0xAC, 0xFA, 0xBF}};
struct BOARD_CLOCK_INFO {
  uint32_t coreClock;
  uint32_t busClock;
  uint32_t coreRatio;
  uint32_t memorySpeed;
  uint32_t memorySize;
};
static_assert(offsetof(BOARD_CLOCK_INFO, memorySize) == 16);

// Three readers of sensor values by the platform's sensor id: temperatures in tenths of a degree,
// voltages in millivolts, fan speeds in RPM.
inline constexpr EFI_GUID BOARD_SENSORS_GUID = {
    0x4F52A445, 0x7682, 0x45AB, {0xCE, 0xB2, 0x15, 0x2E, 0x0C, 0x2D, 0xB4, 0xE6}};
using SensorReader = uint32_t(EFIAPI*)(uint32_t sensorId);
struct BOARD_SENSORS {
  SensorReader temperature;
  SensorReader voltage;
  SensorReader fanSpeed;
};

enum BOARD_SENSOR_ID : uint32_t {
  SENSOR_CPU_TEMPERATURE = 2349,
  SENSOR_BOARD_TEMPERATURE = 2351,
  SENSOR_CPU_FAN_SPEED = 2353,
  SENSOR_CHASSIS_FAN_SPEED = 2355,
  SENSOR_CPU_VOLTAGE = 2357,
  SENSOR_3V3 = 2359,
  SENSOR_5V = 2361,
  SENSOR_12V = 2363,
};

// A voltage reader: writes millivolts. This GUID reads the memory voltage; the tuning forms name
// readers of their other voltages by their own GUIDs.
inline constexpr EFI_GUID BOARD_MEMORY_VOLTAGE_GUID = {
    0x6895BF48, 0x92A7, 0x4AAE, {0xBD, 0xC8, 0x7E, 0x8B, 0x12, 0x31, 0xC4, 0xFF}};
struct BOARD_VOLTAGE_READER {
  EFI_STATUS(EFIAPI* Read)(uint64_t* millivolts);
};

inline constexpr EFI_GUID BOARD_PROCESSOR_NAME_GUID = {
    0xF109F361, 0x370C, 0x4D9C, {0xB1, 0xAB, 0x7C, 0xA2, 0xD4, 0xC8, 0xB3, 0xFF}};
struct BOARD_PROCESSOR_RECORD {
  uint8_t reserved[16];
  const char* name;  // ASCII
};
static_assert(offsetof(BOARD_PROCESSOR_RECORD, name) == 16);
struct BOARD_PROCESSOR_NAME {
  EFI_STATUS(EFIAPI* GetRecord)(BOARD_PROCESSOR_NAME* self, uintptr_t reserved,
                                BOARD_PROCESSOR_RECORD** record);
};

inline constexpr EFI_GUID BOARD_DIMM_INFO_GUID = {
    0x2B1A35EE, 0xE799, 0x40B4, {0xA7, 0xBB, 0xB3, 0xEA, 0x35, 0x35, 0xD1, 0xC7}};
struct BOARD_DIMM_RECORD {
  char16_t module[52];  // the module's maker and part
  uint32_t sizeMb;
  uint32_t reserved;
  uint32_t speedMhz;
  uint32_t reserved2;
};
static_assert(offsetof(BOARD_DIMM_RECORD, sizeMb) == 104);
static_assert(offsetof(BOARD_DIMM_RECORD, speedMhz) == 112);
struct BOARD_DIMM_INFO {
  EFI_STATUS(EFIAPI* GetSlot)(uint32_t slot, BOARD_DIMM_RECORD* record);
};

// The memory overclocking profiles of the fitted modules.
inline constexpr EFI_GUID BOARD_MEMORY_PROFILE_GUID = {
    0x20E28787, 0xDF32, 0x4BDA, {0xB7, 0xE7, 0xCB, 0xBD, 0xA3, 0x37, 0x1E, 0xF8}};
enum MEMORY_PROFILES : uint8_t {
  MEMORY_PROFILES_NONE = 0,
  MEMORY_PROFILE_1 = 1,
  MEMORY_PROFILE_2 = 2,
  MEMORY_PROFILES_BOTH = 3,
};
inline constexpr uint8_t kNoActiveProfile = 255;
struct BOARD_MEMORY_PROFILE {
  uint8_t(EFIAPI* AvailableProfiles)();
  EFI_STATUS(EFIAPI* ApplyOption)(uint8_t optionIndex);
  EFI_STATUS(EFIAPI* ReadActive)(uint8_t* buffer);  // byte 0: the active profile, 255 none
  char16_t description[40];
};

}  // namespace features::boardinfo
