// JPEG files written by another encoder decode close to what that encoder's own decoder makes
// of them (the colour factors are this decoder's own, and the chroma is not smoothed), in both
// the engine's decoder and the front end's; files outside baseline 4:4:4 and 4:2:0, and cut-off
// or corrupt ones, are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/image/JfifDecoder.h"
#include "engine/image/JpegDecoder.h"
#include "platform/Pool.h"
#include "platform/uefi/GraphicsOutput.h"
#include "tests/engine/image/ImageFixtures.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

struct Decoded {
  EFI_STATUS status;
  platform::PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels;
  UINTN size = 0;
  UINTN width = 0;
  UINTN height = 0;
};

Decoded Decode(const std::vector<uint8_t>& file) {
  Decoded result;
  void* buffer = nullptr;
  result.status = DecodeJpegImage(file.data(), file.size(), &buffer, &result.size, &result.height,
                                  &result.width);
  result.pixels.reset(static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(buffer));
  return result;
}

// The front end's way: scan, decode into a zero-filled buffer padded to 16 pixels, crop.
std::optional<std::vector<uint8_t>> DecodeJfif(const std::vector<uint8_t>& file) {
  JFIF_IMAGE_SIZE size{};
  if (!ScanJfifMarkers(file.data(), file.size(), &size)) return std::nullopt;
  uint32_t width = (size.width + 15u) & ~15u;
  uint32_t height = (size.height + 15u) & ~15u;
  std::vector<uint8_t> padded(size_t{width} * height * 3);
  if (!DecodeJfifToRgb(file.data(), file.size(), padded.data(), width, height)) return std::nullopt;
  std::vector<uint8_t> rgb;
  for (uint32_t row = 0; row < size.height; ++row)
    rgb.insert(rgb.end(), padded.begin() + size_t{row} * width * 3,
               padded.begin() + (size_t{row} * width + size.width) * 3);
  return rgb;
}

// Mean and largest difference of the colour bytes.
void ExpectClose(const std::vector<uint8_t>& rgb, const fixtures::RgbImage& reference) {
  ASSERT_EQ(rgb.size(), reference.rgb.size());
  int worst = 0;
  long total = 0;
  for (size_t i = 0; i < rgb.size(); ++i) {
    int difference = std::abs(int{rgb[i]} - int{reference.rgb[i]});
    worst = std::max(worst, difference);
    total += difference;
  }
  EXPECT_LE(worst, 16);
  EXPECT_LE(static_cast<double>(total) / static_cast<double>(rgb.size()), 2.5);
}

std::vector<uint8_t> ToRgb(const Decoded& decoded) {
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < decoded.width * decoded.height; ++i) {
    const auto& pixel = decoded.pixels.get()[i];
    rgb.insert(rgb.end(), {pixel.Red, pixel.Green, pixel.Blue});
  }
  return rgb;
}

class JpegFixture : public testing::TestWithParam<const char*> {};

TEST_P(JpegFixture, BothDecodersMatchTheEncodersOwnDecode) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture(std::string(GetParam()) + ".jpg");
  auto reference = fixtures::ReadPpm(std::string(GetParam()) + ".ref.ppm");
  auto decoded = Decode(file);
  ASSERT_EQ(decoded.status, EFI_SUCCESS);
  ASSERT_EQ(decoded.width, reference.width);
  ASSERT_EQ(decoded.height, reference.height);
  ExpectClose(ToRgb(decoded), reference);

  if (std::string(GetParam()) == "restart2") return;  // the front end takes no restarts
  auto rgb = DecodeJfif(file);
  ASSERT_TRUE(rgb.has_value());
  ExpectClose(*rgb, reference);
}

// 4:2:0, 4:4:4, and 4:2:0 with a restart marker after every second MCU.
INSTANTIATE_TEST_SUITE_P(OtherEncoder, JpegFixture,
                         testing::Values("yuv420", "yuv444", "restart2", "wide64"));

TEST(JpegDecoder, CropsToTheImageWidthOnlyWhenItIsNotAMultipleOf16) {
  fake::FakeFirmware firmware;
  auto narrow = Decode(fixtures::ReadFixture("yuv420.jpg"));
  ASSERT_EQ(narrow.status, EFI_SUCCESS);
  EXPECT_EQ(narrow.size, 37u * 23 * 4);
  auto wide = Decode(fixtures::ReadFixture("wide64.jpg"));
  ASSERT_EQ(wide.status, EFI_SUCCESS);
  EXPECT_EQ(wide.height, 40u);
  EXPECT_EQ(wide.size, 64u * 48 * 4);
  EXPECT_EQ(firmware.LivePoolAllocations(), 2u);
}

TEST(JpegDecoder, ReportsTheNeededPaddedSizeForASmallCallerBuffer) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture("yuv420.jpg");
  std::vector<uint8_t> small(16);
  void* buffer = small.data();
  UINTN size = small.size(), width = 0, height = 0;
  EXPECT_EQ(DecodeJpegImage(file.data(), file.size(), &buffer, &size, &height, &width),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 48u * 32 * 4);
}

// Segment offsets in the fixtures, found by walking them as a test would by hand.
size_t FindMarker(const std::vector<uint8_t>& file, uint8_t code) {
  for (size_t at = 2; at + 3 < file.size();) {
    if (file[at + 1] == code) return at;
    at += 2 + ((file[at + 2] << 8) | file[at + 3]);
  }
  return file.size();
}

// Calls `visit` with the class/identifier byte of every Huffman table of the file.
template <typename Visit>
void ForEachHuffmanTable(std::vector<uint8_t>& file, Visit visit) {
  for (size_t at = 2; at + 3 < file.size() && file[at + 1] != 0xDA;) {
    size_t length = (file[at + 2] << 8) | file[at + 3];
    for (size_t table = at + 4; file[at + 1] == 0xC4 && table < at + 2 + length;) {
      size_t symbols = 0;
      for (size_t i = 1; i <= 16; ++i) symbols += file[table + i];
      visit(file[table]);
      table += 17 + symbols;
    }
    at += 2 + length;
  }
}

struct RefusalCase {
  const char* what;
  const char* file;
  void (*damage)(std::vector<uint8_t>&);
};

class JpegRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(JpegRefusal, BothDecodersRefuseAndNothingStaysAllocated) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture(GetParam().file);
  if (GetParam().damage != nullptr) GetParam().damage(file);
  auto decoded = Decode(file);
  EXPECT_EQ(decoded.status, EFI_UNSUPPORTED) << GetParam().what;
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u) << GetParam().what;
  EXPECT_FALSE(DecodeJfif(file).has_value()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, JpegRefusal,
    testing::Values(
        RefusalCase{"4:2:2 sampling", "yuv422.jpg", nullptr},
        RefusalCase{"progressive", "progressive.jpg", nullptr},
        RefusalCase{"one component", "grey.jpg", nullptr},
        RefusalCase{"12-bit samples", "yuv420.jpg",
                    [](auto& f) { f[FindMarker(f, 0xC0) + 4] = 12; }},
        RefusalCase{"cut off in the scan", "yuv420.jpg", [](auto& f) { f.resize(f.size() / 2); }},
        RefusalCase{"cut off in the tables", "yuv420.jpg",
                    [](auto& f) { f.resize(FindMarker(f, 0xC4) + 30); }},
        RefusalCase{"segment longer than the file", "yuv420.jpg",
                    [](auto& f) { f[FindMarker(f, 0xDB) + 2] = 0x7F; }},
        // The AC chroma table becomes a fifth-kind table: the image no longer supplies it, and
        // the one from the decode before must not stand in for it.
        RefusalCase{"a table not supplied", "yuv420.jpg",
                    [](auto& f) {
                      ForEachHuffmanTable(f, [](uint8_t& id) {
                        if (id == 0x11) id = 0x13;
                      });
                    }},
        // Every byte after the tables becomes a code that no table holds.
        RefusalCase{"corrupt entropy data", "yuv420.jpg",
                    [](auto& f) {
                      for (size_t i = FindMarker(f, 0xDA) + 14; i + 2 < f.size(); ++i) f[i] = 0xFF;
                    }},
        RefusalCase{"no start of image", "yuv420.jpg", [](auto& f) { f.erase(f.begin()); }},
        RefusalCase{"a third quantisation table", "yuv420.jpg", [](auto& f) {
                      size_t dqt = FindMarker(f, 0xDB);
                      std::vector<uint8_t> copy(f.begin() + dqt, f.begin() + dqt + 2 + 67);
                      f.insert(f.begin() + dqt, copy.begin(), copy.end());
                    }}));

TEST(JpegDecoder, OnlyTheEngineTakesAFileWithoutJfif) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture("yuv420.jpg");
  size_t app0 = FindMarker(file, 0xE0);
  ASSERT_LT(app0, file.size());
  file[app0 + 1] = 0xE1;  // the same segment as APP1, as a camera would write
  EXPECT_EQ(Decode(file).status, EFI_SUCCESS);
  EXPECT_FALSE(DecodeJfif(file).has_value());
}

// The segments before the scan, each as marker code and payload.
struct Segment {
  uint8_t code;
  std::vector<uint8_t> payload;
};

std::vector<Segment> SplitSegments(const std::vector<uint8_t>& file, size_t* scanStart) {
  std::vector<Segment> segments;
  size_t at = 2;
  while (file[at + 1] != 0xDA) {
    size_t length = (file[at + 2] << 8) | file[at + 3];
    segments.push_back({file[at + 1], {file.begin() + at + 4, file.begin() + at + 2 + length}});
    at += 2 + length;
  }
  *scanStart = at;
  return segments;
}

// All tables of one kind in one segment, where the first of them stood.
std::vector<uint8_t> MergeTables(const std::vector<uint8_t>& file) {
  size_t scan = 0;
  auto segments = SplitSegments(file, &scan);
  std::vector<Segment> merged;
  for (const Segment& segment : segments) {
    auto same = std::ranges::find_if(merged, [&](const Segment& m) {
      return m.code == segment.code && (m.code == 0xDB || m.code == 0xC4);
    });
    if (same == merged.end())
      merged.push_back(segment);
    else
      same->payload.insert(same->payload.end(), segment.payload.begin(), segment.payload.end());
  }
  std::vector<uint8_t> out = {0xFF, 0xD8};
  for (const Segment& segment : merged) {
    size_t length = segment.payload.size() + 2;
    out.insert(out.end(), {0xFF, segment.code, static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length & 0xFF)});
    out.insert(out.end(), segment.payload.begin(), segment.payload.end());
  }
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(scan), file.end());
  return out;
}

TEST(JpegDecoder, TablesMayShareASegment) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture("yuv420.jpg");
  auto merged = MergeTables(file);
  ASSERT_LT(merged.size(), file.size());  // fewer segment headers
  auto separate = Decode(file);
  auto shared = Decode(merged);
  ASSERT_EQ(shared.status, EFI_SUCCESS);
  EXPECT_EQ(ToRgb(shared), ToRgb(separate));
  ASSERT_TRUE(DecodeJfif(merged).has_value());
  EXPECT_EQ(*DecodeJfif(merged), *DecodeJfif(file));
}

// Marker-like bytes inside a comment (as in a thumbnail) are segment data, not markers.
TEST(JpegDecoder, MarkerBytesInsideASegmentAreNotMarkers) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture("yuv420.jpg");
  auto plain = ToRgb(Decode(file));
  const std::vector<uint8_t> comment = {0xFF, 0xFE, 0x00, 0x0C, 0xFF, 0xC2, 0xFF,
                                        0xDD, 0x00, 0x04, 0x00, 0x01, 0xFF, 0xDA};
  file.insert(file.begin() + 2, comment.begin(), comment.end());
  auto decoded = Decode(file);
  ASSERT_EQ(decoded.status, EFI_SUCCESS);
  EXPECT_EQ(ToRgb(decoded), plain);
  EXPECT_TRUE(DecodeJfif(file).has_value());
}

}  // namespace
