/*
 * Builds canonical Huffman tables from their stored counts and symbols, and decodes symbols
 * against them bit by bit. BuildHuffmanCodeTable must succeed before DecodeHuffmanSymbol reads a
 * table, because the search relies on `lengthStart` to bound the codes of each length.
 */
#include "engine/image/JpegHuffman.h"

namespace {

inline constexpr size_t kCountsOffset = 1;
inline constexpr size_t kSymbolsOffset = 17;
inline constexpr uint32_t kMaxCodeLength = 16;

}  // namespace

std::optional<size_t> BuildHuffmanCodeTable(JpegHuffmanTable& table,
                                            const platform::ByteReader& tableStart) {
  auto counts = tableStart.Slice(kCountsOffset, kMaxCodeLength);
  if (!counts) return std::nullopt;
  size_t total = 0;
  for (uint8_t count : *counts) total += count;
  auto symbols = tableStart.Slice(kSymbolsOffset, total);
  // Checked before the loop writes: 256 symbols plus the closing entry just fill `codes`.
  if (total > kMaxHuffmanSymbols || !symbols) return std::nullopt;

  uint32_t code = 0;
  size_t entry = 0;
  for (uint32_t length = 1; length <= kMaxCodeLength; ++length) {
    table.lengthStart[length] = static_cast<uint16_t>(entry);
    for (uint8_t i = 0; i < (*counts)[length - 1]; ++i, ++entry, ++code) {
      if (code >= (1u << length)) return std::nullopt;
      table.codes[entry] = {static_cast<uint16_t>(length), static_cast<uint16_t>(code),
                            (*symbols)[entry]};
    }
    // The next length appends a zero bit. Two codes of length 2 are 00 and 01; the counter then
    // stands at 10, so the first code of length 3 is 100.
    code <<= 1;
  }
  // Gives length 16 an end, since the search reads `lengthStart[length + 1]`.
  table.lengthStart[kHuffmanListEnd] = static_cast<uint16_t>(entry);
  table.codes[entry] = {kHuffmanListEnd, 0, 0};
  return kSymbolsOffset + total;
}

std::optional<JpegSymbol> DecodeHuffmanSymbol(const JpegHuffmanTable& table, JpegBitReader& bits) {
  uint32_t code = 0;
  for (uint32_t length = 1; length <= kMaxCodeLength; ++length) {
    auto bit = bits.Bit();
    if (!bit) return std::nullopt;
    code = (code << 1) | *bit;
    for (size_t i = table.lengthStart[length]; i < table.lengthStart[length + 1]; ++i) {
      if (table.codes[i].code != code) continue;
      uint8_t symbol = static_cast<uint8_t>(table.codes[i].symbol);
      uint32_t size = symbol & 0x0F;
      auto v = bits.Bits(size);
      if (!v) return std::nullopt;
      // T.81 F.2.2.1: a value whose top bit is clear stands for a negative difference.
      int32_t value = static_cast<int32_t>(*v);
      // With size 3, the bits 010 read as 2 and give 2 - 7 = -5, while 101 stays 5.
      if (size != 0 && (*v >> (size - 1)) == 0) value -= (1 << size) - 1;
      return JpegSymbol{symbol, value};
    }
  }
  return std::nullopt;
}
