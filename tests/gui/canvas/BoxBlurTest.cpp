// The background blur: a 21-tap box over each row, then each column, opaque afterwards.
#include "gui/canvas/BoxBlur.h"

#include <gtest/gtest.h>

#include "tests/firmware/FakeFirmware.h"

namespace canvas {
namespace {

// Pixels nearer than ten to an edge must keep the colour too, so taps beyond the bitmap may not
// darken them. Only alpha changes; the colour channels are not rescaled for it.
TEST(BoxBlurTest, OneColourStaysAndBecomesOpaque) {
  fake::FakeFirmware firmware;
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(30, 25));
  for (int32_t y = 0; y < 25; ++y)
    for (int32_t x = 0; x < 30; ++x) bitmap.Row(y)[x] = 0x80402010;
  ASSERT_TRUE(BoxBlur(bitmap, 30, 25));
  for (int32_t y = 0; y < 25; ++y)
    for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(bitmap.At(x, y), 0xFF402010u) << x << "," << y;
}

TEST(BoxBlurTest, AWhiteLineSpreadsOverTwentyOneRowsAtAOneTwentyFirst) {
  fake::FakeFirmware firmware;
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(80, 60));
  bitmap.Erase(0xFF000000);
  for (int32_t x = 0; x < 80; ++x) bitmap.Row(30)[x] = 0xFFFFFFFF;
  ASSERT_TRUE(BoxBlur(bitmap, 80, 60));
  EXPECT_EQ(bitmap.At(40, 30), 0xFF0C0C0Cu);  // 255 / 21 rounded down
  EXPECT_EQ(bitmap.At(40, 20), 0xFF0C0C0Cu);
  EXPECT_EQ(bitmap.At(40, 40), 0xFF0C0C0Cu);
  // The box reaches ten rows each way, so the line at row 30 touches rows 20 to 40 and no others.
  EXPECT_EQ(bitmap.At(40, 19), 0xFF000000u);
  EXPECT_EQ(bitmap.At(40, 41), 0xFF000000u);
}

TEST(BoxBlurTest, OnlyTheGivenCornerIsBlurredAndNothingWithoutMemory) {
  fake::FakeFirmware firmware;
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Allocate(40, 40));
  bitmap.Erase(0x00000000);
  bitmap.Row(5)[5] = 0xFFFFFFFF;
  ASSERT_TRUE(BoxBlur(bitmap, 500, 20));  // clipped to the bitmap's width
  // The bitmap was erased to alpha 0, so an alpha of 0xFF marks where the blur wrote.
  EXPECT_EQ(bitmap.At(39, 19) >> 24, 0xFFu);
  EXPECT_EQ(bitmap.At(39, 20), 0u);
  // This comes after the bitmap and the first blur have had their memory. The failing call must
  // leave the pixel as it was, alpha 0x12 included.
  firmware.FailPoolAfter(0);
  bitmap.Row(30)[30] = 0x12345678;
  EXPECT_FALSE(BoxBlur(bitmap, 40, 40));
  EXPECT_EQ(bitmap.At(30, 30), 0x12345678u);
}

}  // namespace
}  // namespace canvas
