/*
 * Turns board readings into display texts and raw numbers, offered to callers through the service
 * table at the end. GetBoardSensorValue fetches numbers from platform protocols, and
 * GetBoardInfoText formats them, putting colour sequences into the text where a limit is passed.
 * SplitBoardText later takes those sequences out again and yields label, value and colour. Sensor
 * texts can be kept in a snapshot until the next refresh, while the storage list is built once and
 * then reused.
 */
#include "features/boardinfo/BoardInfo.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/boot/DriveNames.h"
#include "features/board/SetupBuffers.h"
#include "features/boardinfo/BoardProtocols.h"
#include "features/boardinfo/StorageList.h"
#include "features/fans/FanControl.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/PerBinding.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/DiskInfo.h"

namespace features::boardinfo {
namespace {

constexpr char16_t kEscape = 27;
// The three sequences must keep the same length, six characters after the escape, because
// SplitBoardText skips each of them by the length of this one.
constexpr std::u16string_view kLabelColour = u"[;37;m";
constexpr std::u16string_view kValueColour = u"[;45;m";
constexpr std::u16string_view kWarningColour = u"[;42;m";
constexpr char16_t kDegree = 0x00B0;

constexpr const char* kBoardName = "TAMSO K17VQ-E";
constexpr const char* kFirmwareMajor = "40";
constexpr const char* kFirmwareMinor = "11";
constexpr size_t kProcessorLineBreakAt = 37;

constexpr const char16_t* kDimmSlotNames[] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1", u"DIMM_B2"};

// `Vento` bytes of the fan-speed warning limits.
constexpr size_t kCpuFanWarning = 4;
constexpr size_t kChassisFanWarning = 22;

void AppendAscii(std::u16string& out, const char* text) {
  for (; text != nullptr && *text != '\0'; ++text)
    out.push_back(static_cast<char16_t>(static_cast<uint8_t>(*text)));
}

// Digits are collected lowest first and then pushed in reverse. The do loop gives "0" for zero,
// and minimumDigits pads with leading zeros: 50 with 3 digits becomes "050". The 24 places hold
// the 20 digits of the largest 64-bit value.
void AppendNumber(std::u16string& out, uint64_t value, size_t minimumDigits = 1) {
  char16_t digits[24];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0 && count < std::size(digits));
  while (count < minimumDigits && count < std::size(digits)) digits[count++] = u'0';
  while (count > 0) out.push_back(digits[--count]);
}

void AppendSigned(std::u16string& out, int64_t value) {
  if (value < 0) {
    out.push_back(u'-');
    AppendNumber(out, static_cast<uint64_t>(-value));
  } else {
    AppendNumber(out, static_cast<uint64_t>(value));
  }
}

void AppendColour(std::u16string& out, std::u16string_view colour) {
  out.push_back(kEscape);
  out.append(colour);
}

// Colour sequences count towards the limit like visible characters, so a coloured text has less
// room for what is shown.
std::u16string Fit(std::u16string text) {
  if (text.size() > kBoardTextCharacters) text.resize(kBoardTextCharacters);
  return text;
}

// Millivolts as "V.mmm V".
std::u16string Volts(uint64_t millivolts, bool warn) {
  std::u16string text;
  if (warn) AppendColour(text, kWarningColour);
  AppendNumber(text, millivolts / 1000);
  text.push_back(u'.');
  AppendNumber(text, millivolts % 1000, 3);
  text.append(u" V");
  return text;
}

std::u16string Degrees(int64_t value, bool warn) {
  std::u16string text;
  if (warn) AppendColour(text, kWarningColour);
  AppendSigned(text, value);
  text.push_back(kDegree);
  text.push_back(u'C');
  return text;
}

// Thousandths as a ratio: 36000 "36x", 36250 "36.25x", 36050 "36.05x".
std::u16string Ratio(uint64_t thousandths) {
  std::u16string text;
  AppendNumber(text, thousandths / 1000);
  uint64_t fraction = thousandths % 1000;
  if (fraction != 0) {
    std::u16string digits;
    // The padding to three digits keeps the place value: for 36050 the fraction 50 becomes "050"
    // and then "05". Unpadded it would end up as "5" and read as 36.5x.
    AppendNumber(digits, fraction, 3);
    while (!digits.empty() && digits.back() == u'0') digits.pop_back();
    text.push_back(u'.');
    text.append(digits);
  }
  text.push_back(u'x');
  return text;
}

// A fan speed against its warning limit of (byte + 1) x 100 RPM; byte 0 warns of nothing.
std::u16string FanSpeed(uint64_t rpm, uint8_t limitByte) {
  std::u16string text;
  // Sensor also gives 0 when the reader is missing, so a stopped fan and an unreadable one both
  // show "N/A", and neither gets a warning.
  if (rpm == 0) {
    AppendColour(text, kLabelColour);
    text.append(u"N/A");
    return text;
  }
  // A limit byte of 4 means 500 RPM: 500 is shown in the warning colour, 501 is not.
  const uint64_t limit = (static_cast<uint64_t>(limitByte) + 1) * 100;
  if (limitByte != 0 && rpm <= limit) AppendColour(text, kWarningColour);
  AppendNumber(text, rpm);
  text.append(u" RPM");
  return text;
}

std::u16string ProcessorName() {
  // Every failure on the way to the name gives a single space, so the caller still gets a text
  // that is not empty.
  auto* protocol = platform::LocateProtocol<BOARD_PROCESSOR_NAME>(BOARD_PROCESSOR_NAME_GUID);
  BOARD_PROCESSOR_RECORD* record = nullptr;
  if (protocol == nullptr || protocol->GetRecord == nullptr ||
      EFI_ERROR(protocol->GetRecord(protocol, 0, &record)) || record == nullptr ||
      record->name == nullptr)
    return u" ";
  std::u16string name;
  for (const char* c = record->name; *c != '\0' && name.size() < kBoardTextCharacters; ++c)
    name.push_back(static_cast<char16_t>(static_cast<uint8_t>(*c)));
  if (name.size() > kProcessorLineBreakAt) {
    // Looks for the last blank at index 37 or below and turns it into a line feed, so the first
    // line has at most 37 characters and the length does not change. A name with no blank there
    // stays on one line.
    const size_t window = std::min<size_t>(name.size(), kProcessorLineBreakAt + 1);
    const size_t blank = name.rfind(u' ', window - 1);
    if (blank != std::u16string::npos) name[blank] = u'\n';
  }
  return name;
}

// `offset` is an index from 0 to 4 into the list below, not a byte offset, and it is not checked.
// The protocol is located again on each call, and 0 stands for a missing one.
uint32_t ClockField(size_t offset) {
  auto* clocks = platform::LocateProtocol<BOARD_CLOCK_INFO>(BOARD_CLOCK_INFO_GUID);
  if (clocks == nullptr) return 0;
  const uint32_t fields[] = {clocks->coreClock, clocks->busClock, clocks->coreRatio,
                             clocks->memorySpeed, clocks->memorySize};
  return fields[offset];
}

// The member pointer picks which reader of the protocol is called, so voltages, temperatures and
// fan speeds share this one null check. A result of 0 can mean a real zero or no reader.
uint32_t Sensor(SensorReader BOARD_SENSORS::* reader, uint32_t id) {
  auto* sensors = platform::LocateProtocol<BOARD_SENSORS>(BOARD_SENSORS_GUID);
  if (sensors == nullptr || sensors->*reader == nullptr) return 0;
  return (sensors->*reader)(id);
}

uint64_t MemoryVoltage() {
  auto* reader = platform::LocateProtocol<BOARD_VOLTAGE_READER>(BOARD_MEMORY_VOLTAGE_GUID);
  uint64_t millivolts = 0;
  if (reader == nullptr || reader->Read == nullptr || EFI_ERROR(reader->Read(&millivolts)))
    return 0;
  return millivolts;
}

// The cast to signed has to come before the division, or a reading below zero would become a huge
// positive number. 0xFFFFFFCE is -50 and gives -5; 455 gives 45, as the division drops the
// fraction.
int64_t Tenths(uint32_t raw) { return static_cast<int32_t>(raw) / 10; }

struct StorageState {
  bool built = false;
  std::array<std::u16string, kStorageEntries> lines;
};
// Filled by BuildStorageList and read by GetStorageEntry; `built` keeps the disks from being
// queried again.
platform::PerBinding<StorageState> gStorage;

// The processors whose integrated SATA controllers and chipset bridges the board knows.
struct StorageSignature {
  uint32_t signature;
  uint32_t package;
};
// The row number found in this table also indexes kIntegratedSata, kChipsetBridge and kM2Port, and
// selects the case in IntegratedSubClass. A new processor therefore needs a matching entry in each
// of them, in the same order.
constexpr StorageSignature kStorageSignatures[] = {
    {0x00660F00, 2}, {0x00800F00, 2}, {0x00810F00, 2}};

// The row of the processor's signature, or none for a processor the board does not know.
std::optional<size_t> StorageProcessorRow() {
  const platform::CpuidResult extended = platform::Cpuid(0x80000001);
  // The mask keeps the family and extended model fields and drops the base model and stepping, so
  // 0x00800F11 still matches 0x00800F00. The package type in the top bits of EBX has to match as
  // well.
  const uint32_t signature = extended.eax & 0x0FFF0F00;
  const uint32_t package = extended.ebx >> 28;
  for (size_t row = 0; row < std::size(kStorageSignatures); ++row)
    if (kStorageSignatures[row].signature == signature &&
        kStorageSignatures[row].package == package)
      return row;
  return std::nullopt;
}

struct PciPlace {
  uint8_t device, function;
};
// By signature row: the processor's SATA controller and the chipset's upstream bridge.
constexpr PciPlace kIntegratedSata[] = {{0x11, 0}, {8, 1}, {8, 2}};
constexpr PciPlace kChipsetBridge[] = {{2, 4}, {1, 3}, {1, 2}};
// The chipset's bridges by the index its device information gives.
constexpr PciPlace kBridgeByIndex[] = {{2, 1}, {2, 2}, {2, 3}, {2, 4},
                                       {2, 5}, {1, 1}, {1, 2}, {1, 3}};
// Each value is laid out like the first dword of PCI configuration space, with the vendor id
// 0x1022 in the low half and the device id in the high half.
constexpr uint32_t kChipsetSataIds[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};
constexpr uint64_t kConfigWindow = 0xF8000000;
// Standard PCI configuration offsets: the subclass byte tells the mode of a storage controller,
// and the secondary bus byte in a bridge's header gives the bus number behind it.
constexpr uint32_t kSubClassRegister = 0x0A;
constexpr uint32_t kSecondaryBusRegister = 0x19;
// The SATA/M.2 selects: a port is the M.2 socket's when both bits 0 and 7 are clear.
constexpr uint64_t kM2SelectFirst = 0xFED81676;
constexpr uint64_t kM2SelectOthers = 0xFED8161A;
constexpr uint64_t kM2SelectSecond = 0xFED816D2;
// By signature row: the one integrated port whose connector can be given to the M.2 socket.
constexpr uint32_t kM2Port[] = {1, 3, 1};

constexpr EFI_GUID kChipsetDevicesGuid = {
    0xDB4A79AC, 0x5BBB, 0x4625, {0xA6, 0x9E, 0xFE, 0xBF, 0x9D, 0x6D, 0x95, 0xEB}};
// The chipset's device information: its interface holds a pointer to a record that gives the
// index of the bridge the SATA controller sits behind and the controller's vendor and device id.
constexpr size_t kChipsetRecordPointerOffset = 24;
constexpr size_t kChipsetBridgeIndexOffset = 28;
constexpr size_t kChipsetSataIdOffset = 37;

uint8_t ConfigRead8(uint32_t bus, uint32_t device, uint32_t function, uint32_t reg) {
  // Memory-mapped configuration space gives each bus 1 MiB, each device 32 KiB and each function 4
  // KiB. Bus 0, device 0x11, function 0, register 0x0A is read at 0xF808800A. The parts are added
  // without masking, so each must be within its PCI range.
  return platform::MmioRead8(kConfigWindow + (bus << 20) + (device << 15) + (function << 12) + reg);
}

uint8_t SecondaryBus(const PciPlace& bridge) {
  // The bridges in the tables all sit on bus 0. The number of the bus behind them is assigned
  // during enumeration, so it is read here and not kept as a constant.
  return ConfigRead8(0, bridge.device, bridge.function, kSecondaryBusRegister);
}

// The first hardware PCI node of a device path, if any.
std::optional<PciPlace> FirstPciNode(const uint8_t* path) {
  // The limit of 64 nodes ends the walk even if the path has no end node.
  for (int guard = 0; path != nullptr && guard < 64; ++guard) {
    const uint8_t type = path[0];
    const uint16_t length = static_cast<uint16_t>(path[2] | (path[3] << 8));
    // Type 0x7F ends the path. A length below the four-byte node header is malformed, and a length
    // of 0 would keep the walk on the same node.
    if (type == 0x7F || length < 4) return std::nullopt;
    // A PCI node stores the function in byte 4 and the device in byte 5, the reverse of the order
    // in PciPlace.
    if (type == 1 && path[1] == 1 && length >= 6) return PciPlace{path[5], path[4]};
    path += length;
  }
  return std::nullopt;
}

bool M2Selected(size_t row) {
  const uint8_t first = platform::MmioRead8(row == 0 ? kM2SelectFirst : kM2SelectOthers);
  const uint8_t second = platform::MmioRead8(kM2SelectSecond);
  // 0x81 covers bits 0 and 7, and they must be clear in both registers.
  return (first & 0x81) == 0 && (second & 0x81) == 0;
}

// The chipset's SATA mode, when its device information names a known controller.
std::optional<uint8_t> ChipsetSubClass() {
  const auto* interface = platform::LocateProtocol<uint8_t>(kChipsetDevicesGuid);
  if (interface == nullptr) return std::nullopt;
  uintptr_t address = 0;
  // The pointer is copied out bytewise because the interface is only seen as a run of bytes here,
  // with no declared structure to read it through.
  std::memcpy(&address, interface + kChipsetRecordPointerOffset, sizeof(address));
  const auto* record = reinterpret_cast<const uint8_t*>(address);
  if (record == nullptr) return std::nullopt;
  const uint8_t bridgeIndex = record[kChipsetBridgeIndexOffset];
  uint32_t id = 0;
  // Offset 37 is not aligned for a 32-bit value, hence the copy instead of a direct read.
  std::memcpy(&id, record + kChipsetSataIdOffset, sizeof(id));
  // The index is checked before it is used on the bridge table, and an unknown controller id ends
  // here, before any configuration register is read.
  if (bridgeIndex >= std::size(kBridgeByIndex) ||
      std::find(std::begin(kChipsetSataIds), std::end(kChipsetSataIds), id) ==
          std::end(kChipsetSataIds))
    return std::nullopt;
  // Two reads are needed: the bridge gives the bus number, then device 0, function 1 on that bus
  // gives the subclass. Index 6, for example, goes through bridge device 1, function 2.
  return ConfigRead8(SecondaryBus(kBridgeByIndex[bridgeIndex]), 0, 1, kSubClassRegister);
}

uint8_t IntegratedSubClass(size_t row) {
  // Row 0 has its controller directly on bus 0. In the other rows it sits behind an internal
  // bridge, as function 2 behind 8.1 or function 0 behind 8.2.
  switch (row) {
    case 0:
      return ConfigRead8(0, 0x11, 0, kSubClassRegister);
    case 1:
      return ConfigRead8(SecondaryBus({8, 1}), 0, 2, kSubClassRegister);
    default:
      return ConfigRead8(SecondaryBus({8, 2}), 0, 0, kSubClassRegister);
  }
}

// Each disk on the processor's or the chipset's SATA controller gets its connector's line; a
// disk on an add-in controller, or on a port without a connector, is left out.
void ReadStorageDisks(std::array<std::u16string, kStorageEntries>& lines, size_t row) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, const_cast<EFI_GUID*>(&EFI_DISK_INFO_PROTOCOL_GUID), nullptr, &count,
          &handles)))
    return;
  for (UINTN i = 0; i < count; ++i) {
    auto* disk =
        platform::HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handles[i], EFI_DISK_INFO_PROTOCOL_GUID);
    auto* path = platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handles[i],
                                                                    EFI_DEVICE_PATH_PROTOCOL_GUID);
    if (disk == nullptr || path == nullptr) continue;
    // Only the first PCI node is compared. For rows 1 and 2 that is the bridge in front of the
    // controller, which is why kIntegratedSata holds bridge places there, while row 0 names the
    // controller itself.
    const std::optional<PciPlace> node = FirstPciNode(reinterpret_cast<const uint8_t*>(path));
    if (!node) continue;
    const PciPlace sata = kIntegratedSata[row];
    const PciPlace bridge = kChipsetBridge[row];
    const bool integrated = row == 0
                                ? node->device == 0x11 && node->function == 0
                                : node->device == sata.device && node->function == sata.function;
    const bool chipset = node->device == bridge.device && node->function == bridge.function;
    if (!integrated && !chipset) continue;
    DiskPlace place{};
    place.controller = integrated ? STORAGE_INTEGRATED : STORAGE_CHIPSET;
    place.pciFunction = node->function;
    if (chipset) {
      // Passing through the chipset's bridge does not prove that a disk is on the chipset's own
      // controller, as other controllers can sit behind the same bridge.
      if (IsNonChipsetStorageController(path)) continue;
      const std::optional<uint8_t> mode = ChipsetSubClass();
      if (!mode) return;  // another chipset controller: its ports are not the board's
      place.subClass = *mode;
    } else {
      place.subClass = IntegratedSubClass(row);
    }
    // WhichIde fills in channel and device, which the M.2 test and StorageEntryIndex below both
    // need, so it has to come first.
    if (disk->WhichIde == nullptr || EFI_ERROR(disk->WhichIde(disk, &place.channel, &place.device)))
      continue;
    // The select registers are read only when the disk is on the integrated controller, not in IDE
    // mode, and on the shared port of this row.
    place.m2Selected = integrated && place.subClass != kSubClassIde &&
                       place.channel == kM2Port[row] && M2Selected(row);
    const std::optional<uint32_t> index = StorageEntryIndex(place);
    if (!index) continue;
    std::array<uint8_t, 512> identify{};
    uint32_t size = identify.size();
    if (disk->Identify == nullptr || EFI_ERROR(disk->Identify(disk, identify.data(), &size)))
      continue;
    // Bit 15 of the first IDENTIFY word marks a packet device such as an optical drive. The words
    // are little-endian, so that bit is bit 7 of byte 1.
    const bool packet = (identify[1] & 0x80) != 0;
    // Replaces the "N/A" line written by BuildStorageList. If two disks map to the same entry, the
    // later handle wins.
    lines[*index] = Fit(StorageLabel(*index, packet) + StorageDiskText(identify));
  }
  platform::BootServices().FreePool(static_cast<void*>(handles));
}

struct Snapshot {
  bool read = false;
  std::array<BoardText, kBoardTextItems> texts;
};
// Holds the texts of the last refresh, so that repeated reads do not go back to the sensors.
platform::PerBinding<Snapshot> gSnapshot;

}  // namespace

void RefreshBoardTextSnapshot() {
  // Reads every item afresh and overwrites the texts in place, so references handed out by
  // SnapshotBoardText show the new values afterwards.
  Snapshot& snapshot = gSnapshot.Get();
  for (uint32_t item = 0; item < kBoardTextItems; ++item)
    snapshot.texts[item] = GetBoardInfoText(item);
  snapshot.read = true;
}

const BoardText& SnapshotBoardText(uint32_t item) {
  static const BoardText kNone{};
  // The first reader triggers the refresh itself; later calls return the stored texts however old
  // they are. An item out of range gets the static empty text, which can be returned by reference
  // because it outlives the call.
  if (!gSnapshot->read) RefreshBoardTextSnapshot();
  return item < kBoardTextItems ? gSnapshot->texts[item] : kNone;
}

// Gives the raw number in the unit of its source, with temperatures already reduced to whole
// degrees. An unknown item and an unavailable reading both give 0.
uint64_t GetBoardSensorValue(uint32_t item) {
  switch (item) {
    case VALUE_CORE_CLOCK:
      return ClockField(0);
    case VALUE_BUS_CLOCK:
      return ClockField(1);
    case VALUE_CORE_RATIO:
      return ClockField(2);
    case VALUE_CPU_VOLTAGE:
      return Sensor(&BOARD_SENSORS::voltage, SENSOR_CPU_VOLTAGE);
    case VALUE_CPU_TEMPERATURE:
      // A temperature below zero is sign-extended into the unsigned result, so -5 travels as
      // 0xFFFFFFFFFFFFFFFB. Readers have to cast it back to int64_t, as GetBoardInfoText does.
      return static_cast<uint64_t>(
          Tenths(Sensor(&BOARD_SENSORS::temperature, SENSOR_CPU_TEMPERATURE)));
    case VALUE_BOARD_TEMPERATURE:
      return static_cast<uint64_t>(
          Tenths(Sensor(&BOARD_SENSORS::temperature, SENSOR_BOARD_TEMPERATURE)));
    case VALUE_MEMORY_SPEED:
      return ClockField(3);
    case VALUE_MEMORY_VOLTAGE:
      return MemoryVoltage();
    case VALUE_MEMORY_SIZE:
      return ClockField(4);
    case VALUE_12V:
      return Sensor(&BOARD_SENSORS::voltage, SENSOR_12V);
    case VALUE_5V:
      return Sensor(&BOARD_SENSORS::voltage, SENSOR_5V);
    case VALUE_3V3:
      return Sensor(&BOARD_SENSORS::voltage, SENSOR_3V3);
    case VALUE_CPU_FAN:
      return Sensor(&BOARD_SENSORS::fanSpeed, SENSOR_CPU_FAN_SPEED);
    case VALUE_CHASSIS_FAN:
      return Sensor(&BOARD_SENSORS::fanSpeed, SENSOR_CHASSIS_FAN_SPEED);
    case 16:
    case 17:
    case 18:
    case 19:
      return Sensor(&BOARD_SENSORS::fanSpeed, 0);
    default:
      return 0;
  }
}

BoardText GetBoardInfoText(uint32_t item) {
  BoardText result;
  std::span<uint8_t> setup = CachedVariable(u"Setup", kBoardSetupGuid);
  std::span<uint8_t> vento = CachedVariable(kVentoName, kBoardSetupGuid);
  // Both variables must be in the cache before any item gets a text; otherwise the result goes
  // back without `present` being set.
  if (setup.empty() || vento.empty()) return result;
  const auto value = [](uint32_t n) { return GetBoardSensorValue(n); };
  // An offset past the end of the buffer reads as 0, which FanSpeed takes as no warning limit.
  const auto ventoByte = [&](size_t offset) -> uint8_t {
    return offset < vento.size() ? vento[offset] : 0;
  };
  std::u16string text;
  switch (item) {
    case TEXT_BOARD_LINE:
      AppendAscii(text, kBoardName);
      text.append(u"    BIOS Ver. ");
      AppendAscii(text, kFirmwareMajor);
      AppendAscii(text, kFirmwareMinor);
      break;
    case TEXT_PROCESSOR:
      text = ProcessorName();
      break;
    case TEXT_CORE_CLOCK:
      AppendNumber(text, value(VALUE_CORE_CLOCK));
      text.append(u" MHz");
      break;
    case TEXT_BUS_CLOCK: {
      // The bus clock is held in tenths of a MHz: 1000 is shown as "100.0 MHz".
      const uint64_t tenths = value(VALUE_BUS_CLOCK);
      AppendNumber(text, tenths / 10);
      text.push_back(u'.');
      AppendNumber(text, tenths % 10);
      text.append(u" MHz");
      break;
    }
    case TEXT_CORE_RATIO:
      text = Ratio(value(VALUE_CORE_RATIO));
      break;
    case TEXT_CPU_VOLTAGE: {
      const uint64_t mv = value(VALUE_CPU_VOLTAGE);
      // The limit itself is still normal: 1630 mV is plain and 1631 mV is coloured. There is no
      // lower limit, so a missing reading shows "0.000 V" without a warning.
      text = Volts(mv, mv > 1630);
      break;
    }
    case TEXT_CPU_TEMPERATURE: {
      const auto degrees = static_cast<int64_t>(value(VALUE_CPU_TEMPERATURE));
      text = Degrees(degrees, degrees > 84);
      break;
    }
    case TEXT_BOARD_TEMPERATURE: {
      const auto degrees = static_cast<int64_t>(value(VALUE_BOARD_TEMPERATURE));
      text = Degrees(degrees, degrees > 59);
      break;
    }
    case TEXT_MEMORY:
      AppendNumber(text, value(VALUE_MEMORY_SIZE));
      text.append(u" MB (DDR4 ");
      AppendNumber(text, value(VALUE_MEMORY_SPEED));
      text.append(u"MHz)");
      break;
    case TEXT_MEMORY_SPEED:
      AppendNumber(text, value(VALUE_MEMORY_SPEED));
      text.append(u" MHz");
      break;
    case TEXT_MEMORY_VOLTAGE: {
      const uint64_t mv = value(VALUE_MEMORY_VOLTAGE);
      text = Volts(mv, mv > 2000);
      break;
    }
    case TEXT_ZERO_VOLTAGE:
      text = Volts(0, false);
      break;
    case TEXT_MEMORY_SIZE:
      AppendNumber(text, value(VALUE_MEMORY_SIZE));
      text.append(u" MB");
      break;
    case TEXT_3V3: {
      const uint64_t mv = value(VALUE_3V3);
      // The three supply rails are accepted within ten percent of nominal, bounds included: 2970
      // to 3630 mV here, and likewise around 5000 and 12000 mV below. A missing reading counts as
      // 0 mV and is therefore shown in the warning colour.
      text = Volts(mv, mv < 2970 || mv > 3630);
      break;
    }
    case TEXT_5V: {
      const uint64_t mv = value(VALUE_5V);
      text = Volts(mv, mv < 4500 || mv > 5500);
      break;
    }
    case TEXT_12V: {
      const uint64_t mv = value(VALUE_12V);
      text = Volts(mv, mv < 10800 || mv > 13200);
      break;
    }
    case TEXT_CPU_FAN:
    case TEXT_CHASSIS_FAN:
    case TEXT_SPARE_FAN: {
      // The spare fan has no VALUE_ name here; 19 is one of the items that GetBoardSensorValue
      // answers with fan sensor 0.
      const uint32_t source = item == TEXT_CPU_FAN       ? VALUE_CPU_FAN
                              : item == TEXT_CHASSIS_FAN ? VALUE_CHASSIS_FAN
                                                         : 19;
      // Fan items also hand out the number itself, so a caller can use the speed without parsing
      // the text.
      result.raw = value(source);
      text = FanSpeed(result.raw,
                      ventoByte(item == TEXT_CHASSIS_FAN ? kChassisFanWarning : kCpuFanWarning));
      break;
    }
    default:
      // An unknown item leaves here, before `present` is set, so callers can tell it from an item
      // whose text happens to be short.
      return result;
  }
  result.present = true;
  result.text = Fit(std::move(text));
  return result;
}

std::u16string GetDimmSlotText(uint32_t slot) {
  std::u16string text;
  // The slot name goes in the label colour and the rest in the value colour, which is the boundary
  // SplitBoardText cuts at.
  AppendColour(text, kLabelColour);
  text.append(slot < std::size(kDimmSlotNames) ? kDimmSlotNames[slot] : u"DIMM");
  text.append(u": ");
  AppendColour(text, kValueColour);
  auto* dimms = platform::LocateProtocol<BOARD_DIMM_INFO>(BOARD_DIMM_INFO_GUID);
  // Without the protocol the text ends after the label and its value part is empty; a slot that
  // reports an error gets "N/A" instead.
  if (dimms == nullptr || dimms->GetSlot == nullptr) return text;
  BOARD_DIMM_RECORD record{};
  if (EFI_ERROR(dimms->GetSlot(slot, &record))) {
    text.append(u"N/A");
    return Fit(std::move(text));
  }
  // The module text is the platform's: only what fits up to its terminator is taken.
  const std::u16string_view module(
      record.module, std::char_traits<char16_t>::length(record.module) < std::size(record.module)
                         ? std::char_traits<char16_t>::length(record.module)
                         : std::size(record.module));
  text.append(module);
  text.push_back(u' ');
  AppendNumber(text, record.sizeMb);
  text.append(u"MB ");
  AppendNumber(text, record.speedMhz);
  text.append(u"MHz");
  return Fit(std::move(text));
}

void BuildStorageList() {
  StorageState& storage = gStorage.Get();
  if (storage.built) return;
  for (size_t k = 0; k < kStorageEntries; ++k)
    storage.lines[k] = StorageLabel(static_cast<uint32_t>(k), false) + u"N/A";
  // Set before the disks are read, so the work is done once even when the processor is unknown or
  // no disk is found; the lines then keep their "N/A".
  storage.built = true;
  // Only the connectors of the processors the board knows can be told apart; any other
  // processor leaves every line at "N/A".
  if (const std::optional<size_t> row = StorageProcessorRow())
    ReadStorageDisks(storage.lines, *row);
}

std::u16string_view GetStorageEntry(uint32_t index) {
  // Builds the list on first use, so callers need not have run InitBoardInfo. The returned view
  // points into the stored line and is not a copy.
  BuildStorageList();
  if (index >= kStorageEntries) return {};
  return gStorage->lines[index];
}

BoardTextParts SplitBoardText(std::u16string_view text) {
  struct Segment {
    int colour;  // -1 none, else a BOARD_TEXT_COLOUR
    std::u16string text;
  };
  // Starts with one uncoloured segment, so text before the first colour sequence has a place to go
  // and back() is valid from the start.
  std::vector<Segment> segments{{-1, {}}};
  for (size_t i = 0; i < text.size();) {
    if (text[i] == kEscape) {
      const std::u16string_view rest = text.substr(i + 1);
      int colour = -1;
      if (rest.starts_with(kLabelColour)) colour = BOARD_COLOUR_LABEL;
      if (rest.starts_with(kValueColour)) colour = BOARD_COLOUR_VALUE;
      if (rest.starts_with(kWarningColour)) colour = BOARD_COLOUR_WARNING;
      if (colour >= 0) {
        segments.push_back({colour, {}});
        // Steps over the escape and the six characters of the sequence. An escape followed by
        // anything else is not skipped and lands in the text as an ordinary character.
        i += 1 + kLabelColour.size();
        continue;
      }
    }
    segments.back().text.push_back(text[i++]);
  }
  BoardTextParts parts;
  // The first value or warning segment divides the text. For a slot text with "DIMM_A1: " in the
  // label colour and "N/A" in the value colour, the label becomes "DIMM_A1: " and the value "N/A".
  const auto firstValue = std::find_if(segments.begin(), segments.end(), [](const Segment& s) {
    return s.colour == BOARD_COLOUR_VALUE || s.colour == BOARD_COLOUR_WARNING;
  });
  if (firstValue == segments.end()) {
    // No value colour: the whole text is the value, quiet when it is drawn in the label colour.
    for (const Segment& s : segments) {
      parts.value += s.text;
      // This is the case of a fan at 0 RPM: its "N/A" is written in the label colour alone, so it
      // comes back as a value in that colour with an empty label.
      if (s.colour == BOARD_COLOUR_LABEL) parts.valueColour = BOARD_COLOUR_LABEL;
    }
    return parts;
  }
  for (auto s = segments.begin(); s != firstValue; ++s) parts.label += s->text;
  // Everything from the dividing segment on belongs to the value, even a later piece in the label
  // colour, and a single warning segment colours the whole value.
  for (auto s = firstValue; s != segments.end(); ++s) {
    parts.value += s->text;
    if (s->colour == BOARD_COLOUR_WARNING) parts.valueColour = BOARD_COLOUR_WARNING;
  }
  return parts;
}

void InitBoardInfo() {
  fans::LoadFanCurves();
  // Building the list here moves the disk queries to start-up; later calls to GetStorageEntry find
  // it ready.
  BuildStorageList();
  GetBoardSensorValue(VALUE_BUS_CLOCK);
  GetBoardSensorValue(VALUE_CORE_RATIO);
}

// The initialisers are matched by position, so their order has to follow the member order of
// BOARD_INFO_SERVICES.
const BOARD_INFO_SERVICES gBoardInfoServices = {
    {5, 3, 3}, GetBoardSensorValue, fans::kFanCount, 4, GetDimmSlotText, GetBoardInfoText,
    2,         kStorageEntries,     GetStorageEntry,
};

}  // namespace features::boardinfo
