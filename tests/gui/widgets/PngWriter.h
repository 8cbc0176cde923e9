// Writes a screen bitmap as a PNG file (stored, uncompressed deflate) so that a person can look
// at what a widget test drew.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "gui/canvas/Bitmap.h"

namespace gui::test {

// The register is inverted on the way in and on the way out, so an earlier result can be passed as
// `crc` to continue over more data; 0 starts afresh.
inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The mask avoids a branch: a low bit of 1 gives 0 - 1, all ones, and lets the polynomial
    // through, while 0 gives 0.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void WritePng(const canvas::Bitmap& bitmap, const std::string& path) {
  const auto width = static_cast<uint32_t>(bitmap.Width());
  const auto height = static_cast<uint32_t>(bitmap.Height());
  std::vector<uint8_t> raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = bitmap.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
      // Red, green and blue are stored in that order and the pixel's top byte is dropped, which
      // matches the three-channel colour type in the header below.
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    // The Adler-32 sums run over the uncompressed rows, not over the block headers. Reducing at
    // each byte keeps both below 65521, so they fit the two halves of one 32-bit word.
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // `at == 0` lets empty data through once, so the stream still gets a final block; the break on n
  // == 0 then ends a loop that would otherwise not advance.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    // A stored block's length field has 16 bits. 70000 bytes become a block of 65535 flagged 0 and
    // one of 4465 flagged 1 as the last.
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // The format repeats the length as its complement, low byte first like the length itself.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
             raw.begin() + static_cast<ptrdiff_t>(at + n));
    at += n;
    if (n == 0) break;
  }
  const uint32_t adler = b << 16 | a;
  // Unlike the block lengths, the checksum goes high byte first.
  for (int s = 24; s >= 0; s -= 8) z.push_back(static_cast<uint8_t>(adler >> s));
  std::ofstream out(path, std::ios::binary);
  // The length counts the data alone, but the checksum covers the type and the data, so both are
  // joined in `body` first.
  const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    const auto n = static_cast<uint32_t>(data.size());
    const uint8_t length[4] = {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    out.write(reinterpret_cast<const char*>(length), 4);
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.write(reinterpret_cast<const char*>(body.data()),
              static_cast<std::streamsize>(body.size()));
    const uint32_t crc = Crc32(body.data(), body.size());
    const uint8_t c[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                          static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
    out.write(reinterpret_cast<const char*>(c), 4);
  };
  // The length is given explicitly, and the stream is binary so that the line feeds in the
  // signature are not translated.
  out.write("\x89PNG\r\n\x1a\n", 8);
  std::vector<uint8_t> header = {static_cast<uint8_t>(width >> 24),
                                 static_cast<uint8_t>(width >> 16),
                                 static_cast<uint8_t>(width >> 8),
                                 static_cast<uint8_t>(width),
                                 static_cast<uint8_t>(height >> 24),
                                 static_cast<uint8_t>(height >> 16),
                                 static_cast<uint8_t>(height >> 8),
                                 static_cast<uint8_t>(height),
                                 8,
                                 2,
                                 0,
                                 0,
                                 0};
  chunk("IHDR", header);
  chunk("IDAT", z);
  // The end chunk has no data: its length is 0 and its checksum covers just the type.
  chunk("IEND", {});
}

}  // namespace gui::test
