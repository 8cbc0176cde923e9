// The board's sensors and hardware monitor: the interfaces that the setup screens read the
// machine through (clocks, sensors, voltages, the processor's name, the memory modules and
// their profiles) and a hardware-monitor chip whose fans follow the curves programmed into it.
// The emulated machine has no such chip, so the board keeps its registers and works out each
// fan's duty and speed from them and from a slowly drifting processor temperature.
#include <algorithm>
#include <array>
#include <cstring>

#include "features/boardinfo/BoardProtocols.h"
#include "features/fans/FanCalibrationRequest.h"
#include "features/fans/FanControl.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

using namespace features::boardinfo;
using features::fans::HWM_REGISTER_PROTOCOL;

constexpr EFI_GUID kSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr uint32_t kVariableAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// --- The hardware monitor: three banks of byte registers.
std::array<std::array<uint8_t, 256>, 3> gRegisters{};

EFI_STATUS EFIAPI ReadRegister(uint8_t bank, uint8_t index, uint8_t* value) {
  if (value == nullptr || bank >= gRegisters.size()) return EFI_INVALID_PARAMETER;
  *value = gRegisters[bank][index];
  return EFI_SUCCESS;
}

constexpr uint8_t kTakeSettings = 0x0A;
constexpr uint8_t kTakeSettingsBit = 0x80;

void TraceHexByte(char* at, uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  at[0] = kDigits[value >> 4];
  at[1] = kDigits[value & 0xF];
}

// What fan n runs by once the chip took its settings: automatic control, the stop control,
// start temperature and duty, full-speed temperature, first slope, break temperature and the
// second segment's change.
void TraceFanSettings(uint8_t fan) {
  const auto& bank0 = gRegisters[0];
  const auto& bank2 = gRegisters[2];
  const uint8_t base0 = static_cast<uint8_t>(8 * (fan - 1));
  const uint8_t base2 = static_cast<uint8_t>(16 * (fan - 1));
  char line[] =
      "board: fan n auto xx stop xx start xx duty xx full xx slope xx break xx change xx\n";
  line[11] = static_cast<char>('0' + fan);
  const uint8_t values[] = {
      static_cast<uint8_t>(bank0[static_cast<uint8_t>(0x14 + fan)] >> 7),
      bank0[0x60 + base0],
      bank0[0x61 + base0],
      bank0[0x63 + base0],
      bank0[0x62 + base0],
      bank0[0x64 + base0],
      bank2[0x10 + base2],
      bank2[0x11 + base2],
  };
  constexpr size_t kAt[] = {18, 26, 35, 43, 51, 60, 69, 79};
  for (size_t i = 0; i < std::size(values); ++i) TraceHexByte(line + kAt[i], values[i]);
  platform::Trace(line);
}

EFI_STATUS EFIAPI WriteRegister(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= gRegisters.size()) return EFI_INVALID_PARAMETER;
  const uint8_t before = gRegisters[bank][index];
  gRegisters[bank][index] = value;
  // A falling bit 7 of the take-settings register: the fans run by what was written.
  if (bank == 0 && index == kTakeSettings && (before & kTakeSettingsBit) != 0 &&
      (value & kTakeSettingsBit) == 0) {
    TraceFanSettings(1);
    TraceFanSettings(2);
  }
  return EFI_SUCCESS;
}

HWM_REGISTER_PROTOCOL gMonitor = {{}, ReadRegister, WriteRegister};

// The processor warms and cools a few degrees over a minute, around 41 degrees.
uint32_t CpuTenthsOfDegree() {
  uint64_t seconds = 0;
  EFI_TIME now{};
  if (!EFI_ERROR(platform::RuntimeServices().GetTime(&now, nullptr)))
    seconds = static_cast<uint64_t>(now.Minute) * 60 + now.Second;
  const uint64_t phase = seconds % 60;
  const uint64_t wave = phase < 30 ? phase : 60 - phase;  // 0..30..0
  return static_cast<uint32_t>(380 + wave * 2);
}

// The duty the chip drives fan n at for a temperature, from its programmed registers.
uint32_t FanDuty(uint8_t fan, uint32_t degrees) {
  const auto& bank0 = gRegisters[0];
  const auto& bank2 = gRegisters[2];
  const uint8_t base0 = static_cast<uint8_t>(8 * (fan - 1));
  const uint8_t base2 = static_cast<uint8_t>(16 * (fan - 1));
  const uint8_t automatic = bank0[static_cast<uint8_t>(0x14 + fan)] & 0x80;
  const uint32_t startDuty = bank0[0x63 + base0];
  if (automatic == 0) return startDuty;  // full speed or untouched: a fixed duty
  const uint32_t stop = bank0[0x60 + base0];
  const uint32_t startT = bank0[0x61 + base0];
  const uint32_t fullT = bank0[0x62 + base0];
  const uint32_t slope = bank0[0x64 + base0] & 0x7F;
  if ((stop & 0x80) == 0 && degrees < stop) return 0;
  if (degrees <= startT) return startDuty;
  if (degrees >= fullT) return 255;
  uint32_t duty = startDuty + (degrees - startT) * slope / 8;
  const uint8_t second = bank2[0x11 + base2];
  const uint32_t breakT = bank2[0x10 + base2];
  if ((second & 0x80) != 0 && degrees > breakT) {
    const int32_t change = static_cast<int8_t>(static_cast<uint8_t>((second & 0x7F) << 1)) / 2;
    duty = static_cast<uint32_t>(std::max<int64_t>(
        0, static_cast<int64_t>(duty) + static_cast<int64_t>(degrees - breakT) * change / 8));
  }
  return std::min<uint32_t>(duty, 255);
}

uint32_t FanRpm(uint8_t fan) {
  constexpr uint32_t kTopRpm[] = {2200, 1600};
  const uint32_t duty = FanDuty(fan, CpuTenthsOfDegree() / 10);
  return duty * kTopRpm[fan - 1] / 255;
}

// --- Sensors.
uint32_t EFIAPI Temperature(uint32_t id) {
  switch (id) {
    case SENSOR_CPU_TEMPERATURE:
      return CpuTenthsOfDegree();
    case SENSOR_BOARD_TEMPERATURE:
      return 330 + CpuTenthsOfDegree() / 40;
    default:
      return 0;
  }
}

uint32_t EFIAPI Voltage(uint32_t id) {
  switch (id) {
    case SENSOR_CPU_VOLTAGE:
      return 1204 + (CpuTenthsOfDegree() % 7);
    case SENSOR_3V3:
      return 3312;
    case SENSOR_5V:
      return 5040;
    case SENSOR_12V:
      return 12096;
    default:
      return 0;
  }
}

uint32_t EFIAPI FanSpeed(uint32_t id) {
  switch (id) {
    case SENSOR_CPU_FAN_SPEED:
      return FanRpm(1);
    case SENSOR_CHASSIS_FAN_SPEED:
      return FanRpm(2);
    default:
      return 0;
  }
}

BOARD_SENSORS gSensors = {Temperature, Voltage, FanSpeed};

// --- Clocks, memory voltage, processor, modules.
BOARD_CLOCK_INFO gClocks{};

EFI_STATUS EFIAPI MemoryVoltage(uint64_t* millivolts) {
  if (millivolts == nullptr) return EFI_INVALID_PARAMETER;
  *millivolts = 1200;
  return EFI_SUCCESS;
}
BOARD_VOLTAGE_READER gMemoryVoltage = {MemoryVoltage};

char gProcessorName[49] = {};
BOARD_PROCESSOR_RECORD gProcessorRecord{};

EFI_STATUS EFIAPI ProcessorRecord(BOARD_PROCESSOR_NAME*, uintptr_t,
                                  BOARD_PROCESSOR_RECORD** record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  *record = &gProcessorRecord;
  return EFI_SUCCESS;
}
BOARD_PROCESSOR_NAME gProcessor = {ProcessorRecord};

// The processor's own brand string, without the blanks it is padded with.
void ReadProcessorName() {
  const platform::CpuidResult top = platform::Cpuid(0x80000000);
  if (top.eax >= 0x80000004) {
    for (uint32_t leaf = 0; leaf < 3; ++leaf) {
      const platform::CpuidResult r = platform::Cpuid(0x80000002 + leaf);
      const uint32_t words[] = {r.eax, r.ebx, r.ecx, r.edx};
      std::memcpy(gProcessorName + 16 * leaf, words, sizeof(words));
    }
  }
  gProcessorName[48] = '\0';
  size_t start = 0;
  while (gProcessorName[start] == ' ') ++start;
  std::memmove(gProcessorName, gProcessorName + start, sizeof(gProcessorName) - start);
  size_t end = std::strlen(gProcessorName);
  while (end > 0 && gProcessorName[end - 1] == ' ') gProcessorName[--end] = '\0';
  if (end == 0) std::strcpy(gProcessorName, "x86-64 Processor");
  gProcessorRecord.name = gProcessorName;
}

constexpr uint32_t kAcpiReclaimMemory = 9;
constexpr uint32_t kAcpiMemoryNvs = 10;

// The machine's memory, in megabytes, from the memory map.
uint32_t MemoryMegabytes() {
  UINTN size = 0, key = 0, descriptorSize = 0;
  uint32_t version = 0;
  platform::BootServices().GetMemoryMap(&size, nullptr, &key, &descriptorSize, &version);
  if (size == 0 || descriptorSize == 0) return 0;
  size += 8 * descriptorSize;
  void* buffer = nullptr;
  if (EFI_ERROR(platform::BootServices().AllocatePool(EfiBootServicesData, size, &buffer)))
    return 0;
  uint64_t pages = 0;
  if (!EFI_ERROR(platform::BootServices().GetMemoryMap(
          &size, static_cast<EFI_MEMORY_DESCRIPTOR*>(buffer), &key, &descriptorSize, &version))) {
    for (UINTN at = 0; at + descriptorSize <= size; at += descriptorSize) {
      EFI_MEMORY_DESCRIPTOR descriptor{};
      std::memcpy(&descriptor, static_cast<uint8_t*>(buffer) + at, sizeof(descriptor));
      // Memory the firmware and the system may use: types 1 to 7 and the ACPI types 9 and 10.
      if ((descriptor.Type >= EfiLoaderCode && descriptor.Type <= EfiConventionalMemory) ||
          descriptor.Type == kAcpiReclaimMemory || descriptor.Type == kAcpiMemoryNvs)
        pages += descriptor.NumberOfPages;
    }
  }
  platform::BootServices().FreePool(buffer);
  const uint64_t megabytes = pages * 4096 / (1024 * 1024);
  // Modules come in powers of two: round up to the next one.
  uint32_t rounded = 256;
  while (rounded < megabytes && rounded < (1u << 20)) rounded *= 2;
  return rounded;
}

constexpr uint32_t kMemorySpeed = 3200;
// Two modules, in the first slot of each channel.
constexpr uint32_t kFittedSlots[] = {0, 2};

EFI_STATUS EFIAPI DimmSlot(uint32_t slot, BOARD_DIMM_RECORD* record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  if (std::find(std::begin(kFittedSlots), std::end(kFittedSlots), slot) == std::end(kFittedSlots))
    return EFI_NOT_FOUND;
  *record = {};
  constexpr char16_t kModule[] = u"Lumo DDR4 UDIMM";
  std::memcpy(record->module, kModule, sizeof(kModule));
  record->sizeMb = gClocks.memorySize / static_cast<uint32_t>(std::size(kFittedSlots));
  record->speedMhz = kMemorySpeed;
  return EFI_SUCCESS;
}
BOARD_DIMM_INFO gDimms = {DimmSlot};

// --- Memory profiles: both stored profiles, none active until one is chosen.
uint8_t gActiveProfile = kNoActiveProfile;
BOARD_MEMORY_PROFILE gProfiles{};

uint8_t EFIAPI AvailableProfiles() { return MEMORY_PROFILES_BOTH; }

void DescribeProfile() {
  const char16_t* text = gActiveProfile == 0   ? u"DDR4-3600 18-22-22-42 1.35V"
                         : gActiveProfile == 1 ? u"DDR4-3200 16-18-18-38 1.35V"
                                               : u"Disabled";
  std::memset(gProfiles.description, 0, sizeof(gProfiles.description));
  std::memcpy(gProfiles.description, text,
              std::min(sizeof(gProfiles.description) - sizeof(char16_t),
                       std::char_traits<char16_t>::length(text) * sizeof(char16_t)));
}

EFI_STATUS EFIAPI ApplyProfile(uint8_t option) {
  gActiveProfile = option < 2 ? option : kNoActiveProfile;
  DescribeProfile();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadActiveProfile(uint8_t* buffer) {
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  buffer[0] = gActiveProfile;
  return EFI_SUCCESS;
}

// --- The board's registers behind fixed addresses: the chassis fan header's output select.
constexpr uint64_t kFanSelect = 0xFEC30000;
constexpr uint64_t kFanOutput = 0xFEC30008;
uint32_t gFanSelect = 0;
uint32_t gFanOutput = 0x8;

uint32_t* BoardRegister(HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t width) {
  if (kind != HardwareMemory || width != sizeof(uint32_t)) return nullptr;
  if (address == kFanSelect) return &gFanSelect;
  if (address == kFanOutput) return &gFanOutput;
  return nullptr;
}

BOOLEAN EFIAPI StandInRead(HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t width,
                           void* value) {
  uint32_t* reg = BoardRegister(kind, address, width);
  if (reg == nullptr || value == nullptr) return 0;
  std::memcpy(value, reg, sizeof(*reg));
  return 1;
}

BOOLEAN EFIAPI StandInWrite(HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t width,
                            const void* value) {
  uint32_t* reg = BoardRegister(kind, address, width);
  if (reg == nullptr || value == nullptr) return 0;
  std::memcpy(reg, value, sizeof(*reg));
  return 1;
}
HARDWARE_STAND_IN_PROTOCOL gStandIn = {StandInRead, StandInWrite};

// --- The fan variables as the board ships them: both fans automatic on the Standard profile,
// a warning below 300 RPM, and the curves and offsets of each profile.
constexpr uint8_t kVentoDefaults[34] = {
    1,  0,  0,  0,  2,                       // CPU FAN: automatic, Standard, warning below 300 RPM
    60, 70, 40, 40, 45, 50, 30, 30, 30, 35,  // manual points of both types
    0,  0,  0,                               //
    1,  0,  0,  0,  2,                       // CHA1 FAN
    60, 70, 40, 40, 45, 50, 30, 30, 30, 35,  //
    0,                                       // Fan off: no
};
constexpr uint8_t kVentoConfigDefaults[56] = {
    // Standard curves: five temperatures, four duties.
    25, 40, 55, 70, 80, 70, 110, 160, 220,  // CPU FAN, type A
    25, 40, 55, 70, 80, 90, 120, 170, 220,  // CPU FAN, type B
    25, 40, 55, 70, 80, 60, 100, 150, 210,  // CHA1 FAN, type A
    25, 40, 55, 70, 80, 80, 110, 160, 210,  // CHA1 FAN, type B
    5,  10, 10, 10, 5,                      // Turbo offsets, type A
    5,  10, 10, 10, 5,                      // Turbo offsets, type B
    5,  5,  5,  5,  5,                      // Silent offsets, type A
    5,  5,  5,  5,  5,                      // Silent offsets, type B
};

void WriteDefault(const char16_t* name, const void* data, UINTN size) {
  UINTN existing = 0;
  uint8_t probe = 0;
  const EFI_STATUS found = platform::RuntimeServices().GetVariable(
      const_cast<char16_t*>(name), const_cast<EFI_GUID*>(&kSetupGuid), nullptr, &existing, &probe);
  if (found == EFI_BUFFER_TOO_SMALL || !EFI_ERROR(found)) return;
  platform::RuntimeServices().SetVariable(const_cast<char16_t*>(name),
                                          const_cast<EFI_GUID*>(&kSetupGuid), kVariableAttributes,
                                          size, const_cast<void*>(data));
}

// --- Fan calibration: when setup asks for it, each fan is run down until it stalls, and the
// lowest duty that still turns it is left in `FanCalibrateData` with the type it was measured in
// (`FanCalibrateFlag`: 1 type B, 2 type A). The chassis header is in type B while its output
// select bit is set; the processor's fan is always driven in type A.
constexpr EFI_GUID kCalibrateDataGuid = {
    0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};
constexpr uint32_t kCalibratedTypeB = 1;
constexpr uint32_t kCalibratedTypeA = 2;
constexpr uint32_t kChassisTypeBSelect = 1u << 3;
// The lowest duty in percent that still turns each fan, by the type it is driven in.
constexpr uint8_t kStallPercentTypeA[] = {24, 28};
constexpr uint8_t kStallPercentTypeB = 45;
EFI_EVENT gCalibrationEvent = nullptr;
void* gCalibrationRegistration = nullptr;

void EFIAPI CalibrateFans(EFI_EVENT, void*) {
  const bool chassisTypeB = (gFanSelect & kChassisTypeBSelect) != 0;
  uint32_t flags[2] = {kCalibratedTypeA, chassisTypeB ? kCalibratedTypeB : kCalibratedTypeA};
  uint8_t data[2] = {kStallPercentTypeA[0],
                     chassisTypeB ? kStallPercentTypeB : kStallPercentTypeA[1]};
  const EFI_STATUS flagStatus = platform::RuntimeServices().SetVariable(
      const_cast<char16_t*>(u"FanCalibrateFlag"), const_cast<EFI_GUID*>(&kSetupGuid),
      kVariableAttributes, sizeof(flags), flags);
  const EFI_STATUS dataStatus = platform::RuntimeServices().SetVariable(
      const_cast<char16_t*>(u"FanCalibrateData"), const_cast<EFI_GUID*>(&kCalibrateDataGuid),
      kVariableAttributes, sizeof(data), data);
  platform::TraceHex("board: fans calibrated, status ",
                     EFI_ERROR(flagStatus) ? flagStatus : dataStatus);
}

EFI_STATUS WatchForCalibration() {
  EFI_STATUS status = platform::BootServices().CreateEvent(
      EVT_NOTIFY_SIGNAL, TPL_CALLBACK, CalibrateFans, nullptr, &gCalibrationEvent);
  if (EFI_ERROR(status)) return status;
  status = platform::BootServices().RegisterProtocolNotify(
      &features::fans::FAN_CALIBRATION_REQUEST_PROTOCOL_GUID, gCalibrationEvent,
      &gCalibrationRegistration);
  if (EFI_ERROR(status)) {
    platform::BootServices().CloseEvent(gCalibrationEvent);
    gCalibrationEvent = nullptr;
  }
  return status;
}

EFI_STATUS Install(const EFI_GUID& guid, void* interface) {
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(&handle, const_cast<EFI_GUID*>(&guid),
                                                           EFI_NATIVE_INTERFACE, interface);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  ReadProcessorName();
  gClocks = {3600, 1000, 36000, kMemorySpeed, MemoryMegabytes()};
  gProfiles.AvailableProfiles = AvailableProfiles;
  gProfiles.ApplyOption = ApplyProfile;
  gProfiles.ReadActive = ReadActiveProfile;
  DescribeProfile();
  WriteDefault(u"Vento", kVentoDefaults, sizeof(kVentoDefaults));
  WriteDefault(u"VentoConfig", kVentoConfigDefaults, sizeof(kVentoConfigDefaults));
  // Until something programs it, each fan runs at a fixed 40 percent.
  gRegisters[0][0x63] = gRegisters[0][0x6B] = 102;
  const struct {
    const EFI_GUID& guid;
    void* interface;
  } interfaces[] = {
      {features::fans::HWM_REGISTER_PROTOCOL_GUID, &gMonitor},
      {BOARD_SENSORS_GUID, &gSensors},
      {BOARD_CLOCK_INFO_GUID, &gClocks},
      {BOARD_MEMORY_VOLTAGE_GUID, &gMemoryVoltage},
      {BOARD_PROCESSOR_NAME_GUID, &gProcessor},
      {BOARD_DIMM_INFO_GUID, &gDimms},
      {BOARD_MEMORY_PROFILE_GUID, &gProfiles},
      {HARDWARE_STAND_IN_PROTOCOL_GUID, &gStandIn},
  };
  if (const EFI_STATUS status = WatchForCalibration(); EFI_ERROR(status))
    platform::TraceHex("board: no fan calibration, status ", status);
  for (const auto& entry : interfaces) {
    const EFI_STATUS status = Install(entry.guid, entry.interface);
    if (EFI_ERROR(status)) {
      platform::TraceHex("board: sensors, status ", status);
      return status;
    }
  }
  platform::Trace("board: sensors and hardware monitor installed\n");
  return EFI_SUCCESS;
}
