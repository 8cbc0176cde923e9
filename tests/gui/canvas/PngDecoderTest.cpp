#include "gui/canvas/PngDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "tests/firmware/FakeFirmware.h"

namespace canvas {
namespace {

// A 3×2 RGBA image written with the host's libpng: red, half-transparent green, clear; then
// a row of white.
std::vector<uint8_t> SmallPng() {
  const uint8_t rgba[] = {255, 0,   0,   255, 0,   255, 0,   128, 0,   0,   0,   0,
                          255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr));
  out.resize(size);
  return out;
}

TEST(PngDecoder, DecodesIntoPremultipliedPixels) {
  fake::FakeFirmware firmware;
  auto bitmap = DecodePng(SmallPng());
  ASSERT_TRUE(bitmap);
  ASSERT_EQ(bitmap->Width(), 3);
  ASSERT_EQ(bitmap->Height(), 2);
  EXPECT_EQ(bitmap->At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(bitmap->At(1, 0), 0x80008000u);
  EXPECT_EQ(bitmap->At(2, 0), 0u);
  EXPECT_EQ(bitmap->At(2, 1), 0xFFFFFFFFu);
}

TEST(PngDecoder, RefusesDamagedCutAndForeignFiles) {
  fake::FakeFirmware firmware;
  const auto good = SmallPng();
  auto truncated = good;
  truncated.resize(good.size() / 2);
  auto corrupt = good;
  for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
  const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};
  EXPECT_FALSE(DecodePng(truncated));
  EXPECT_FALSE(DecodePng(corrupt));
  EXPECT_FALSE(DecodePng(jpeg));
  EXPECT_FALSE(DecodePng({}));
  EXPECT_FALSE(LooksLikePng(jpeg));
  EXPECT_TRUE(LooksLikePng(good));
}

}  // namespace
}  // namespace canvas
