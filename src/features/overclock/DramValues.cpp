#include "features/overclock/DramValues.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/services/PlatformHooks.h"
#include "features/boardinfo/BoardProtocols.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/PerBinding.h"

namespace features::overclock {
namespace {

constexpr uint32_t kNoShift = 0xFFFFFFFF;

struct RegisterRow {
  uint16_t key;
  uint32_t reg;
  uint32_t mask;
  uint32_t shift;
};

// First processor type: offsets in the memory-mapped configuration window.
constexpr RegisterRow kFirstTypeTimings[] = {
    {1977, 0xC2200, 0x1F, 0},        {1979, 0xC2200, 0x1F, 8},  {1981, 0xC2200, 0x1F, 16},
    {1983, 0xC2200, 0x3F, 24},       {2023, 0xC2094, 0x1, 20},  {1985, 0xC2204, 0x7F, 0},
    {2062, 0xC2204, 0xF, 24},        {2064, 0xC2204, 0xF, 8},   {2070, 0xC2204, 0xF, 12},
    {1987, 0xC220C, 0xF, 8},         {2072, 0xC220C, 0xF, 12},  {2060, 0xC220C, 0x1F, 0},
    {2066, 0xC222C, 0x1F, 0},        {2068, 0xC2204, 0x3F, 16}, {1989, 0xC22A0, 0x7FF, kNoShift},
    {2082, 0xC2218, 0x3, 30},        {2084, 0xC2218, 0xF, 24},  {2086, 0xC2218, 0xF, 16},
    {2088, 0xC2218, 0xF, 8},         {2090, 0xC2218, 0xF, 0},   {2092, 0xC221C, 0xF, 28},
    {2094, 0xC221C, 0xF, 24},        {2096, 0xC221C, 0x1F, 16}, {2098, 0xC221C, 0x1F, 8},
    {2125, 0xC2214, 0xF, 16},        {2127, 0xC2214, 0xF, 8},   {2129, 0xC2214, 0xF, 0},
    {2131, 0xC220C, 0x7FF, 20},      {2123, 0xC2094, 0x1, 15},  {2133, 0xC2208, 0x3FF, 20},
    {2135, 0xC2208, 0xFFFF, 0},      {2137, 0xC2220, 0x3F, 8},  {2139, 0xC2220, 0xF, 0},
    {2141, 0xC2224, 0xFF, 24},       {2143, 0xC2224, 0xF, 8},   {2145, 0xC2224, 0x1F, 0},
    {2147, 0xC2228, 0xFF, kNoShift}, {2151, 0xC222C, 0xFF, 24},
};

// Rows of the first type whose register holds both channels: channel A in the low bits,
// channel B from this shift up.
struct ChannelBShift {
  uint16_t key;
  uint32_t shift;
};
constexpr ChannelBShift kChannelBShifts[] = {{1989, 16}, {2147, 8}};
// The row whose register counts from zero: the setting is one more than the field.
constexpr uint16_t kCountedFromZeroKey = 2023;

uint32_t ShiftFor(const RegisterRow& row, uint8_t channel) {
  if (channel == 1)
    for (const ChannelBShift& split : kChannelBShifts)
      if (split.key == row.key) return split.shift;
  return row.shift == kNoShift ? 0 : row.shift;
}

// Second and third processor types: offsets from the channel's controller base.
constexpr RegisterRow kLaterTypeTimings[] = {
    {1977, 0x204, 0x3F, 0},   {1981, 0x208, 0x3F, 16},  {1983, 0x204, 0x7F, 8},
    {2100, 0x204, 0x3F, 16},  {2102, 0x204, 0x3F, 24},  {2070, 0x20C, 0x1F, 8},
    {2064, 0x20C, 0x1F, 0},   {2153, 0x208, 0xFF, 0},   {2155, 0x20C, 0x1F, 0},
    {2157, 0x20C, 0x1F, 8},   {2159, 0x210, 0x7F, 0},   {2161, 0x214, 0x1F, 8},
    {2163, 0x214, 0x7F, 16},  {2165, 0x218, 0x7F, 0},   {2167, 0x21C, 0xFFF, 20},
    {2169, 0x220, 0xF, 24},   {2171, 0x224, 0xF, 24},   {2173, 0x260, 0x7FF, 0},
    {2175, 0x260, 0x7FF, 11}, {2177, 0x260, 0x3FF, 22}, {2179, 0x214, 0x3F, 0},
    {2181, 0x20C, 0x1F, 24},  {2183, 0x228, 0x1F, 8},   {2185, 0x228, 0xF, 0},
    {2187, 0x224, 0xF, 16},   {2189, 0x224, 0xF, 8},    {2191, 0x224, 0xF, 0},
    {2193, 0x220, 0xF, 16},   {2195, 0x220, 0xF, 8},    {2197, 0x220, 0xF, 0},
    {2199, 0x254, 0x1F, 24},
};

// Termination values of the first type: indexes of the controller's additional-data registers.
constexpr RegisterRow kFirstTypeTerminations[] = {
    {2025, 0x3041, 0x3F, 0},   {2026, 0x209041, 0x3F, 0}, {2027, 0x4041, 0x3F, 0},
    {2028, 0x102041, 0x3F, 0}, {2029, 0x10041, 0x7F, 0},  {2030, 0x18041, 0x7F, 0},
    {2031, 0x1B04D, 0xF, 0},
};

struct VoltageRow {
  uint16_t key;
  EFI_GUID reader;
};
constexpr VoltageRow kVoltageReaders[] = {
    {1810, {0x2AE82C66, 0x56F0, 0x47CC, {0xAC, 0x88, 0x64, 0x13, 0xDF, 0x3D, 0x2B, 0x13}}},
    {1836, {0x6AFC9097, 0x9A43, 0x4BDC, {0x80, 0xBF, 0x48, 0x71, 0x67, 0x96, 0x7D, 0xB8}}},
    {1909, {0x6895BF48, 0x92A7, 0x4AAE, {0xBD, 0xC8, 0x7E, 0x8B, 0x12, 0x31, 0xC4, 0xFF}}},
    {1912, {0xD9E31335, 0x3EAE, 0x43A0, {0x92, 0x7D, 0x35, 0x3E, 0x73, 0x0E, 0x9C, 0x02}}},
    {1915, {0x7A820971, 0x026C, 0x4413, {0x85, 0x09, 0xD1, 0x28, 0x27, 0x4A, 0x2B, 0x7B}}},
    {1918, {0x100B7135, 0x7E0D, 0x4F78, {0xA0, 0x11, 0x5C, 0xBD, 0x68, 0x39, 0xE9, 0x2A}}},
    {1918, {0x100B7135, 0x7E0D, 0x4F78, {0xA0, 0x11, 0x5C, 0xBD, 0x68, 0x39, 0xE9, 0x2A}}},
    {1922, {0x9655D846, 0x8F47, 0x4C1C, {0xBC, 0x18, 0x97, 0xC1, 0x83, 0x73, 0x93, 0xAE}}},
    {1930, {0xBA096440, 0x09FB, 0x4703, {0xA9, 0xFB, 0x10, 0xEF, 0x9C, 0xA4, 0x07, 0x78}}},
    {1932, {0xB5C460EC, 0xF065, 0x4B46, {0xA4, 0x6C, 0x57, 0xA5, 0x79, 0xB0, 0xBD, 0xA3}}},
};

constexpr uint64_t kConfigWindow = 0xF8000000;
constexpr uint64_t kChannelSelect = 0xF80C110C;
constexpr uint64_t kChipSelects[] = {0xF80C2040, 0xF80C2048};
constexpr uint64_t kAdditionalIndex = 0xF80C2098;
constexpr uint64_t kAdditionalData = 0xF80C209C;
constexpr uint32_t kIndexReady = 1u << 31;
// Polls of the ready bit before the read is given up.
constexpr uint32_t kReadyPolls = 10000;
constexpr uint64_t kSmnIndex = 0xF80000B8;
constexpr uint64_t kSmnData = 0xF80000BC;
constexpr uint32_t kControllerBases[] = {0x50000, 0x150000};
constexpr uint32_t kChannelPresent = 0x200;

struct Channels {
  bool present[2] = {};
};
platform::PerBinding<Channels> gChannels;

uint8_t ProcessorType() {
  uint8_t type = 0, flag = 0;
  if (EFI_ERROR(GetCpuTypeCode(&type, &flag))) return 0;
  return type & 0x0F;
}

template <typename Row, size_t N>
bool InTable(const Row (&table)[N], uint16_t key) {
  return std::any_of(std::begin(table), std::end(table),
                     [key](const Row& r) { return r.key == key; });
}

void SelectChannel(uint8_t channel) {
  uint32_t value = platform::MmioRead32(kChannelSelect) & ~0x7u;
  if (channel == 1) value |= 0x1;
  platform::MmioWrite32(kChannelSelect, value);
}

uint32_t SmnRead(uint32_t address) {
  platform::MmioWrite32(kSmnIndex, address);
  return platform::MmioRead32(kSmnData);
}

// The controller base of a channel: type 2 has channel A at the second base.
uint32_t ControllerBase(uint8_t type, uint8_t channel) {
  const bool swapped = type == 2;
  return kControllerBases[(channel == 1) != swapped ? 1 : 0];
}

void RefreshChannels(uint8_t type) {
  Channels& channels = gChannels.Get();
  channels = {};
  if (type == 1) {
    for (uint8_t channel = 0; channel < 2; ++channel) {
      SelectChannel(channel);
      channels.present[channel] =
          platform::MmioRead32(kChipSelects[0]) != 0 || platform::MmioRead32(kChipSelects[1]) != 0;
    }
  } else if (type == 2 || type == 3) {
    for (uint8_t channel = 0; channel < 2; ++channel)
      channels.present[channel] =
          (SmnRead(ControllerBase(type, channel) + kChannelPresent) & 0x7F) != 0;
  }
}

void AppendNumber(std::u16string& out, uint64_t value, size_t width, char16_t pad) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  while (digits.size() < width) digits.insert(digits.begin(), pad);
  out += digits;
}

std::u16string Padded(uint32_t value, size_t width) {
  std::u16string text;
  AppendNumber(text, value, width, u' ');
  return text;
}

// Ohms of the termination settings, as the controller encodes them.
std::u16string TerminationText(uint16_t key, uint32_t value) {
  struct Ohms {
    uint32_t value;
    const char16_t* text;
  };
  static constexpr Ohms kShort[] = {{0, u"    0"},  {1, u"  120"},  {3, u"   60"}, {7, u"   40"},
                                    {15, u"   30"}, {31, u"   24"}, {63, u"   20"}};
  static constexpr Ohms kLong[] = {
      {0, u"    0"},   {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},
      {13, u"   96"},  {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},
      {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"},
      {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"}};
  const std::span<const Ohms> table =
      key <= 2028 ? std::span<const Ohms>(kShort) : std::span<const Ohms>(kLong);
  for (const Ohms& row : table)
    if (row.value == value) return row.text;
  return u"    0";
}

}  // namespace

std::u16string MillivoltText(uint64_t millivolts) {
  std::u16string text;
  AppendNumber(text, millivolts / 1000, 1, u'0');
  text.push_back(u'.');
  AppendNumber(text, millivolts % 1000, 3, u'0');
  text.push_back(u'V');
  return text;
}

bool IsDramValueItem(uint16_t key, uint8_t* kind) {
  return IsDramValueItemForType(ProcessorType(), key, kind);
}

std::u16string GetDramValueText(uint16_t key, uint8_t column) {
  return GetDramValueTextForType(ProcessorType(), key, column);
}

bool IsDramValueItemForType(uint8_t type, uint16_t key, uint8_t* kind) {
  RefreshChannels(type);
  bool value = false;
  if (type == 1) value = InTable(kFirstTypeTimings, key) || InTable(kFirstTypeTerminations, key);
  if (type == 2 || type == 3) value = InTable(kLaterTypeTimings, key);
  if (value) {
    if (kind != nullptr) *kind = DRAM_ITEM_LIVE_VALUE;
    return true;
  }
  if (InTable(kVoltageReaders, key)) {
    if (kind != nullptr) *kind = DRAM_ITEM_VOLTAGE;
    return true;
  }
  return false;
}

uint32_t ReadDctTimingValue(uint16_t key, uint8_t channel, bool* found) {
  uint32_t value = 0;
  if (found != nullptr) *found = false;
  for (const RegisterRow& row : kFirstTypeTimings) {
    if (row.key != key) continue;
    if (found != nullptr) *found = true;
    if (channel < 2 && gChannels->present[channel]) {
      SelectChannel(channel);
      const uint32_t raw = platform::MmioRead32(kConfigWindow + row.reg);
      value = (raw >> ShiftFor(row, channel)) & row.mask;
    }
    if (key == kCountedFromZeroKey) value += 1;
  }
  return value;
}

uint32_t ReadTerminationValue(uint16_t key, uint8_t channel, std::u16string* text) {
  uint32_t value = 0;
  for (const RegisterRow& row : kFirstTypeTerminations) {
    if (row.key != key) continue;
    value = 0;
    if (channel < 2 && gChannels->present[channel]) {
      SelectChannel(channel);
      platform::MmioWrite32(kAdditionalIndex, row.reg);
      bool ready = false;
      for (uint32_t poll = 0; poll < kReadyPolls && !ready; ++poll)
        ready = (platform::MmioRead32(kAdditionalIndex) & kIndexReady) != 0;
      if (ready) value = (platform::MmioRead32(kAdditionalData) >> row.shift) & row.mask;
    }
    if (text != nullptr) *text = TerminationText(key, value);
  }
  return value;
}

std::u16string GetDramValueTextForType(uint8_t type, uint16_t key, uint8_t column) {
  switch (column) {
    case DRAM_COLUMN_CHANNEL_A:
    case DRAM_COLUMN_CHANNEL_B: {
      const bool present = gChannels->present[column];
      if (type == 1) {
        bool found = false;
        const uint32_t value = ReadDctTimingValue(key, column, &found);
        std::u16string termination;
        if (!found) ReadTerminationValue(key, column, &termination);
        if (!present) return u"";
        return found ? Padded(value, 5) : termination;
      }
      if (type == 2 || type == 3) {
        uint32_t value = 0;
        for (const RegisterRow& row : kLaterTypeTimings)
          if (row.key == key && present)
            value = (SmnRead(ControllerBase(type, column) + row.reg) >> row.shift) & row.mask;
        return present ? Padded(value, 5) : u"";
      }
      return u"";
    }
    case DRAM_COLUMN_ZERO:
      return Padded(0, 3);
    case DRAM_COLUMN_VOLTAGE: {
      // A question without a reader of its own shows no voltage rather than nothing at all.
      const auto row = std::find_if(std::begin(kVoltageReaders), std::end(kVoltageReaders),
                                    [key](const VoltageRow& r) { return r.key == key; });
      if (row == std::end(kVoltageReaders)) return MillivoltText(0);
      auto* reader = platform::LocateProtocol<boardinfo::BOARD_VOLTAGE_READER>(row->reader);
      uint64_t millivolts = 0;
      if (reader == nullptr || reader->Read == nullptr || EFI_ERROR(reader->Read(&millivolts)))
        millivolts = 0;
      return MillivoltText(millivolts);
    }
    default:
      return u"";
  }
}

}  // namespace features::overclock
