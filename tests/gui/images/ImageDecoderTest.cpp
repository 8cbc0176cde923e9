#include "gui/images/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/firmware/FakeFirmware.h"

namespace gui {
namespace {

// The engine's decoder fixtures: one 37 × 23 picture written by other encoders.
std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(IMAGE_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageDecoders : public ::testing::Test {
 protected:
  fake::FakeFirmware firmware_;
};

TEST_F(ImageDecoders, TheFirstBytesChooseTheDecoder) {
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
  const std::vector<uint8_t> bmp = {'B', 'M', 0, 0};
  const std::vector<uint8_t> shortJpeg = {0xFF, 0xD8};
  EXPECT_EQ(CreateImageDecoder(png)->GetFormat(), IMAGE_FORMAT_PNG);
  EXPECT_EQ(CreateImageDecoder(jpeg)->GetFormat(), IMAGE_FORMAT_JPEG);
  EXPECT_EQ(CreateImageDecoder(bmp)->GetFormat(), IMAGE_FORMAT_BMP);
  // Too short for any signature: the bitmap decoder, which refuses it.
  auto last = CreateImageDecoder(shortJpeg);
  EXPECT_EQ(last->GetFormat(), IMAGE_FORMAT_BMP);
  EXPECT_FALSE(last->Decode(shortJpeg));
}

// The 37 × 23 frame is decoded into 48 × 32 rows; the bitmap keeps the image's own size, opaque.
TEST_F(ImageDecoders, AJpegBecomesAnOpaqueBitmapOfItsOwnSize) {
  const auto data = Fixture("yuv420.jpg");
  ASSERT_FALSE(data.empty());
  auto decoder = CreateImageDecoder(data);
  ASSERT_EQ(decoder->GetFormat(), IMAGE_FORMAT_JPEG);
  auto bitmap = decoder->Decode(data);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Width(), 37);
  EXPECT_EQ(bitmap->Height(), 23);
  for (int32_t y : {0, 22})
    for (int32_t x : {0, 36}) EXPECT_EQ(canvas::AlphaOf(bitmap->At(x, y)), 255u);
  // The bright square of the picture (230, 220, 90 at 10..19 × 6..13).
  const canvas::Pixel square = bitmap->At(15, 10);
  EXPECT_NEAR(static_cast<int>(canvas::RedOf(square)), 230, 8);
  EXPECT_NEAR(static_cast<int>(canvas::BlueOf(square)), 90, 8);
}

TEST_F(ImageDecoders, CutOffAndUnsupportedJpegsFail) {
  const auto data = Fixture("yuv420.jpg");
  CJpegImageDecoder decoder;
  for (size_t cut : {size_t{3}, size_t{200}, data.size() / 2, data.size() - 3}) {
    const std::vector<uint8_t> part(data.begin(), data.begin() + static_cast<long>(cut));
    EXPECT_FALSE(decoder.Decode(part)) << cut;
  }
  EXPECT_FALSE(decoder.Decode(Fixture("progressive.jpg")));
  // A frame header claiming 0 × 0 is refused before anything is allocated.
  auto zero = data;
  for (size_t i = 0; i + 8 < zero.size(); ++i) {
    if (zero[i] != 0xFF || zero[i + 1] != 0xC0) continue;
    zero[i + 5] = zero[i + 6] = zero[i + 7] = zero[i + 8] = 0;
    break;
  }
  EXPECT_FALSE(decoder.Decode(zero));
}

TEST_F(ImageDecoders, AWindowsBitmapDecodesOpaque) {
  const auto data = Fixture("rgb24.bmp");
  auto bitmap = CreateImageDecoder(data)->Decode(data);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Width(), 37);
  EXPECT_EQ(bitmap->Height(), 23);
  EXPECT_EQ(bitmap->At(15, 10), canvas::PackArgb(255, 230, 220, 90));
  EXPECT_EQ(bitmap->At(0, 0), canvas::PackArgb(255, 40, 60, 200));
}

}  // namespace
}  // namespace gui
