// Huffman code tables of a JPEG image: the canonical codes that a DHT table defines, and the
// decoding of one symbol with its value bits.
#pragma once

#include <array>
#include <optional>

#include "engine/image/JpegBitReader.h"
#include "platform/ByteReader.h"

struct JPEG_HUFFMAN_CODE {
  uint16_t length;  // 1 to 16; 17 closes the list
  uint16_t code;
  uint16_t symbol;
};

inline constexpr uint16_t kHuffmanListEnd = 17;
inline constexpr size_t kMaxHuffmanSymbols = 256;

struct JpegHuffmanTable {
  // Ordered by length, then code, closed by an entry of length kHuffmanListEnd.
  std::array<JPEG_HUFFMAN_CODE, kMaxHuffmanSymbols + 1> codes;
  // Where the codes of each length start in `codes`, for the search of one length.
  std::array<uint16_t, kHuffmanListEnd + 1> lengthStart;
};

// Builds the table from a DHT table that starts at its class/identifier byte. Gives the bytes
// the table occupies, or nothing when the table leaves the data, holds more symbols than a
// table can, or its counts ask for more codes than a length has.
std::optional<size_t> BuildHuffmanCodeTable(JpegHuffmanTable& table,
                                            const platform::ByteReader& tableStart);

struct JpegSymbol {
  uint8_t symbol;
  int32_t value;  // the signed value of the symbol's low-nibble size of extra bits
};

// Reads one code and its value bits. Nothing when the data ends or no code of 16 bits or fewer
// matches.
std::optional<JpegSymbol> DecodeHuffmanSymbol(const JpegHuffmanTable& table, JpegBitReader& bits);
