// Bitmaps written by other encoders decode to the pixels they were made from; bitmaps that are
// cut off, corrupt or of a kind not taken are refused without touching memory outside them.
#include "engine/image/BmpDecoder.h"

#include <gtest/gtest.h>

#include <cstring>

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
  result.status = DecodeBmpImage(file.data(), file.size(), &buffer, &result.size, &result.height,
                                 &result.width);
  result.pixels.reset(static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(buffer));
  return result;
}

void Put32(std::vector<uint8_t>& file, size_t offset, uint32_t value) {
  std::memcpy(&file[offset], &value, 4);
}

struct FixtureCase {
  const char* bitmap;
  const char* pixels;
};

class BmpFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(BmpFixture, DecodesToThePixelsItWasMadeFrom) {
  fake::FakeFirmware firmware;
  auto decoded = Decode(fixtures::ReadFixture(GetParam().bitmap));
  auto expected = fixtures::ReadPpm(GetParam().pixels);
  ASSERT_EQ(decoded.status, EFI_SUCCESS);
  ASSERT_EQ(decoded.width, expected.width);
  ASSERT_EQ(decoded.height, expected.height);
  EXPECT_EQ(decoded.size, UINTN{expected.width} * expected.height * 4);
  for (size_t i = 0; i < size_t{expected.width} * expected.height; ++i) {
    const auto& pixel = decoded.pixels.get()[i];
    ASSERT_EQ(pixel.Red, expected.rgb[i * 3]) << "pixel " << i;
    ASSERT_EQ(pixel.Green, expected.rgb[i * 3 + 1]) << "pixel " << i;
    ASSERT_EQ(pixel.Blue, expected.rgb[i * 3 + 2]) << "pixel " << i;
  }
}

// 37 pixels a row: every depth needs row padding, and 1 and 4 bits end inside a byte. The
// 124-byte header puts the colour table well after offset 54.
INSTANTIATE_TEST_SUITE_P(OtherEncoders, BmpFixture,
                         testing::Values(FixtureCase{"rgb24.bmp", "picture.ppm"},
                                         FixtureCase{"rgb32.bmp", "picture.ppm"},
                                         FixtureCase{"pal1.bmp", "palette2.ppm"},
                                         FixtureCase{"pal4.bmp", "palette16.ppm"},
                                         FixtureCase{"pal8.bmp", "palette200.ppm"},
                                         FixtureCase{"pal8-v5.bmp", "palette200.ppm"}));

struct RefusalCase {
  const char* what;
  const char* bitmap;
  void (*damage)(std::vector<uint8_t>&);
};

class BmpRefusal : public testing::TestWithParam<RefusalCase> {};

// Every refusal happens before anything is allocated or after what was allocated is freed.
TEST_P(BmpRefusal, IsUnsupportedAndLeavesNothingAllocated) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture(GetParam().bitmap);
  GetParam().damage(file);
  size_t before = firmware.LivePoolAllocations();
  auto decoded = Decode(file);
  EXPECT_EQ(decoded.status, EFI_UNSUPPORTED) << GetParam().what;
  EXPECT_EQ(decoded.pixels, nullptr) << GetParam().what;
  EXPECT_EQ(firmware.LivePoolAllocations(), before) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, BmpRefusal,
    testing::Values(
        RefusalCase{"signature", "rgb24.bmp", [](auto& f) { f[1] = 'A'; }},
        RefusalCase{"compressed", "rgb24.bmp", [](auto& f) { Put32(f, 30, 1); }},
        RefusalCase{"16 bits", "rgb24.bmp", [](auto& f) { f[28] = 16; }},
        RefusalCase{"12-byte header", "rgb24.bmp", [](auto& f) { Put32(f, 14, 12); }},
        RefusalCase{"top-down height", "rgb24.bmp", [](auto& f) { Put32(f, 22, 0xFFFFFFE9); }},
        RefusalCase{"2^30 pixels", "rgb24.bmp",
                    [](auto& f) {
                      Put32(f, 18, 0x8000);
                      Put32(f, 22, 0x8000);
                    }},
        RefusalCase{"last row cut off", "rgb24.bmp", [](auto& f) { f.pop_back(); }},
        RefusalCase{"pixels beyond the end", "rgb24.bmp",
                    [](auto& f) { Put32(f, 10, 0xFFFFFFF0); }},
        RefusalCase{"header only", "rgb24.bmp", [](auto& f) { f.resize(20); }},
        RefusalCase{"colour table cut off", "pal8.bmp", [](auto& f) { f.resize(500); }},
        // Two colours are declared but the rows use up to 164: indexes past the table.
        RefusalCase{"index past the table", "pal8.bmp", [](auto& f) { Put32(f, 46, 2); }}));

TEST(BmpDecoder, ReportsTheNeededSizeForASmallCallerBuffer) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture("rgb24.bmp");
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(10);
  void* buffer = pixels.data();
  UINTN size = pixels.size() * 4, width = 0, height = 0;
  EXPECT_EQ(DecodeBmpImage(file.data(), file.size(), &buffer, &size, &height, &width),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 37u * 23 * 4);
  EXPECT_EQ(buffer, pixels.data());

  pixels.resize(37 * 23);
  buffer = pixels.data();
  EXPECT_EQ(DecodeBmpImage(file.data(), file.size(), &buffer, &size, &height, &width), EFI_SUCCESS);
  EXPECT_EQ(buffer, pixels.data());
}

TEST(BmpDecoder, ReportsExhaustedPool) {
  fake::FakeFirmware firmware;
  firmware.FailPoolAfter(0);
  EXPECT_EQ(Decode(fixtures::ReadFixture("rgb24.bmp")).status, EFI_OUT_OF_RESOURCES);
}

// An empty bitmap is a valid file: it decodes to no pixels, and its drawers must cope. The
// empty rows it states cost nothing (a fuzzer found 130 million of them taking a minute).
TEST(BmpDecoder, AnEmptyBitmapSucceedsWithNoPixels) {
  fake::FakeFirmware firmware;
  auto file = fixtures::ReadFixture("rgb24.bmp");
  Put32(file, 18, 0);
  Put32(file, 22, 0x07CF0042);
  auto decoded = Decode(file);
  EXPECT_EQ(decoded.status, EFI_SUCCESS);
  EXPECT_EQ(decoded.width, 0u);
  EXPECT_EQ(decoded.size, 0u);
}

}  // namespace
