// Small zip archives for the tests: one deflated member with its local header.
#pragma once

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "update/zip/ZipMember.h"

namespace update_test {

inline std::vector<uint8_t> RawDeflate(const std::vector<uint8_t>& data) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<uint8_t> out(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<uint8_t*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

struct Archive {
  update::ZipLocalHeader header{};
  std::string name;
  std::vector<uint8_t> extra;
  std::vector<uint8_t> packed;

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(sizeof(header));
    std::memcpy(out.data(), &header, sizeof(header));
    out.insert(out.end(), name.begin(), name.end());
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
  }
};

inline std::vector<uint8_t> Image() {
  std::vector<uint8_t> image(70000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
  return image;
}

inline Archive ArchiveOf(const std::vector<uint8_t>& image, std::string name = "bios/K17VQ.ROM") {
  Archive a;
  a.packed = RawDeflate(image);
  a.name = std::move(name);
  a.extra = {0x55, 0x54, 0x01, 0x00, 0x00};
  a.header = {.Signature = update::kZipLocalHeaderSignature,
              .VersionNeeded = 20,
              .Flags = 0,
              .Method = update::kZipMethodDeflate,
              .Time = 0,
              .Date = 0,
              .Crc32 = static_cast<uint32_t>(crc32(0, image.data(), image.size())),
              .CompressedSize = static_cast<uint32_t>(a.packed.size()),
              .UncompressedSize = static_cast<uint32_t>(image.size()),
              .NameLength = static_cast<uint16_t>(a.name.size()),
              .ExtraLength = static_cast<uint16_t>(a.extra.size())};
  return a;
}

}  // namespace update_test
