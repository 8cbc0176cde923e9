/*
 * Works out which connector line a disk belongs on and builds the text for it. StorageEntryIndex
 * turns the disk's place into a zero-based index, StorageLabel makes the coloured prefix for such
 * an index, and StorageDiskText reads model and capacity from identify data. The functions share
 * no state, so each can be called on its own.
 */
#include "features/boardinfo/StorageList.h"

#include <array>

#include "platform/ByteReader.h"

namespace features::boardinfo {
namespace {

constexpr char16_t kEscape = 27;
constexpr std::u16string_view kLabelColour = u"[;37;m";
constexpr std::u16string_view kValueColour = u"[;45;m";
constexpr uint32_t kStorageLines = 7;

// SATA ports to connector numbers (1 based): the chipset's and the processor's own.
constexpr std::array<uint32_t, 8> kChipsetConnector = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr std::array<uint32_t, 8> kIntegratedConnector = {5, 6, 5, 6, 1, 1, 1, 1};
constexpr uint8_t kSecondIdeFunction = 5;

void AppendNumber(std::u16string& out, uint64_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  out += digits;
}

// A word the reader cannot supply counts as 0, so short data yields blanks and zero sizes, not an
// error.
uint16_t Word(std::span<const uint8_t> identify, size_t word) {
  return platform::ByteReader(identify).Read<uint16_t>(2 * word).value_or(0);
}

}  // namespace

std::optional<uint32_t> StorageEntryIndex(const DiskPlace& place) {
  uint32_t index = 0;
  if (place.subClass == kSubClassIde) {
    index = place.device + 2 * place.channel;
    // Swaps the middle two positions: channel 0 device 1 gives 1 and becomes 2, while channel 1
    // device 0 gives 2 and becomes 1.
    if (index == 1 || index == 2) index = 3 - index;
    if (place.pciFunction == kSecondIdeFunction) index += 4;
  } else if (place.controller == STORAGE_CHIPSET) {
    if (place.channel >= kChipsetConnector.size()) return std::nullopt;
    // The table is 1 based and the result 0 based: channel 2 maps to connector 5, hence index 4.
    index = kChipsetConnector[place.channel] - 1;
  } else if (place.m2Selected) {
    index = kStorageM2Entry;
  } else {
    if (place.channel >= kIntegratedConnector.size()) return std::nullopt;
    index = kIntegratedConnector[place.channel] - 1;
  }
  // Ports past the board's seven connectors have no line of their own.
  if (index >= kStorageLines) return std::nullopt;
  return index;
}

std::u16string StorageLabel(uint32_t index, bool packetDevice) {
  std::u16string text(1, kEscape);
  text += kLabelColour;
  // A packet device at the M.2 index is labelled by number instead, as SATA6G_7.
  if (index == kStorageM2Entry && !packetDevice) {
    text += u"M.2: ";
  } else {
    text += u"SATA6G_";
    AppendNumber(text, index + 1);
    text += u": ";
  }
  text.push_back(kEscape);
  text += kValueColour;
  return text;
}

std::u16string StorageDiskText(std::span<const uint8_t> identify) {
  // The model: words 27 to 46, two characters a word with their bytes swapped.
  std::u16string model;
  for (size_t word = 27; word <= 46; ++word) {
    const uint16_t w = Word(identify, word);
    for (const uint8_t c : {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w & 0xFF)})
      model.push_back(c >= 0x20 && c < 0x7F ? static_cast<char16_t>(c) : u' ');
  }
  while (!model.empty() && model.back() == u' ') model.pop_back();
  // Bit 15 of word 0 marks a packet device, which returns here without a size.
  if ((Word(identify, 0) & 0x8000) != 0) return model + u" ATAPI";
  uint64_t sectors = 0;
  uint64_t sectorSize = 512;
  // Bit 10 of word 83 announces 48-bit addressing; the sector count then spans words 100 to 103,
  // lowest first.
  if ((Word(identify, 83) & (1u << 10)) != 0) {
    for (size_t i = 0; i < 4; ++i)
      sectors |= static_cast<uint64_t>(Word(identify, 100 + i)) << (16 * i);
    const uint16_t sizeWord = Word(identify, 106);
    // Word 106 counts only when its top bits are 01. Bit 12 then says words 117 and 118 give the
    // sector length in 16-bit words, hence the doubling to bytes.
    if ((sizeWord & 0xC000) == 0x4000 && (sizeWord & (1u << 12)) != 0)
      sectorSize = 2 * (static_cast<uint64_t>(Word(identify, 117)) |
                        (static_cast<uint64_t>(Word(identify, 118)) << 16));
  } else {
    sectors = static_cast<uint64_t>(Word(identify, 60)) |
              (static_cast<uint64_t>(Word(identify, 61)) << 16);
  }
  const uint64_t bytes = sectors * sectorSize;
  std::u16string text = model + u" (";
  AppendNumber(text, bytes / 1000000000);
  text.push_back(u'.');
  // Decimal gigabytes, cut rather than rounded to one digit: 976773168 sectors of 512 bytes show
  // as 500.1GB.
  AppendNumber(text, (bytes % 1000000000) / 100000000);
  text += u"GB)";
  return text;
}

}  // namespace features::boardinfo
