// Writes a screen bitmap as a PNG file (stored deflate blocks, no compression), so that a
// sheet of widgets rendered by a host test can be looked at.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "gui/canvas/Bitmap.h"

namespace gui::test {

// Bitwise CRC-32 over the bytes, lowest bit first. It returns the running register without the
// final inversion, so a result can be passed back in as crc to go on with more data; the caller
// inverts at the end.
inline uint32_t PngCrc(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFF) {
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 − (crc & 1) is all ones when the low bit is set and zero otherwise, which applies the
    // polynomial without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return crc;
}

inline void PutBig(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, whereas the checksum covers the four type letters and the
// data. Empty data still makes a complete chunk, as IEND needs.
inline void PngChunk(std::vector<uint8_t>& out, const char* type,
                     const std::vector<uint8_t>& data) {
  PutBig(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBig(out, PngCrc(body.data(), body.size()) ^ 0xFFFFFFFF);
}

inline bool WriteSheetPng(const canvas::Bitmap& bitmap, const std::string& path) {
  std::vector<uint8_t> raw;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    // Each row starts with a filter byte, 0 for unfiltered, so a row takes 1 + 3 × width bytes.
    // Alpha is dropped.
    raw.push_back(0);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const uint32_t p = bitmap.At(x, y);
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  // Adler-32 of the uncompressed bytes, which closes the zlib stream, high half first.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes, so 65536 bytes make two blocks, of 65535 and 1, with
  // the final flag on the second. The test for at == 0 lets an empty bitmap still produce one
  // final block.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    // The length goes low byte first, followed by its complement, unlike the big-endian numbers of
    // the PNG chunks.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    if (n == 0) break;
  }
  PutBig(z, b << 16 | a);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  PutBig(header, static_cast<uint32_t>(bitmap.Width()));
  PutBig(header, static_cast<uint32_t>(bitmap.Height()));
  // Eight bits per channel, colour type 2 (RGB without alpha), then the standard compression and
  // filter methods and no interlacing.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PngChunk(png, "IHDR", header);
  PngChunk(png, "IDAT", z);
  PngChunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return file.good();
}

}  // namespace gui::test
