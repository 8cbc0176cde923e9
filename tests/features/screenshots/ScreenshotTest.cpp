/*
 * Feeds small and full-size pixel arrays through CaptureScreen and EncodeBmp and checks the
 * resulting file byte by byte, then checks the file name built from a clock time. CaptureScreen
 * takes the width, the height and the length of a row in pixels; EncodeBmp turns the capture into
 * a pool buffer and reports its size. The fixture keeps a fake firmware alive around each test for
 * that pool.
 */
#include "features/screenshots/Screenshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/firmware/FakeFirmware.h"

namespace {

// Builds the value from single bytes, since BMP fields such as the size at offset 2 are not
// aligned. The top byte is widened first because shifting it as an int could reach the sign bit.
uint32_t Read32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

class ScreenshotTest : public ::testing::Test {
 protected:
  fake::FakeFirmware fw_;
};

TEST_F(ScreenshotTest, A1024By768ScreenGivesTheFullBottomUpFile) {
  std::vector<uint32_t> screen(1024 * 768);
  // Each pixel encodes its own place: x fills the low 10 bits and the row sits above them, so a
  // swapped row or column changes the value.
  for (size_t row = 0; row < 768; ++row)
    for (size_t x = 0; x < 1024; ++x) screen[row * 1024 + x] = 0xFF000000 | (row << 10) | x;
  features::ScreenCapture capture = features::CaptureScreen(screen, 1024, 768, 1024);
  ASSERT_FALSE(capture.empty());
  size_t size = 0;
  platform::PoolPtr<uint8_t> file = features::EncodeBmp(capture, &size);
  ASSERT_TRUE(file);
  const uint8_t* bmp = file.get();
  // 54 header bytes plus 1024 * 768 * 4 = 3145728 pixel bytes.
  ASSERT_EQ(size, 3145782u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Read32(bmp + 2), 3145782u);
  EXPECT_EQ(Read32(bmp + 10), 54u);
  EXPECT_EQ(Read32(bmp + 14), 40u);
  EXPECT_EQ(Read32(bmp + 18), 1024u);
  // In a BMP a positive height means that the rows are stored from the bottom up.
  EXPECT_EQ(Read32(bmp + 22), 768u);
  EXPECT_EQ(bmp[26] | (bmp[27] << 8), 1);
  EXPECT_EQ(bmp[28] | (bmp[29] << 8), 32);
  EXPECT_EQ(Read32(bmp + 30), 0u);
  EXPECT_EQ(Read32(bmp + 34), 1024u * 768 * 4);
  // The first stored row is the screen's bottom row; the last its top row.
  EXPECT_EQ(Read32(bmp + 54), screen[767 * 1024]);
  EXPECT_EQ(Read32(bmp + 54 + 4 * 1023), screen[767 * 1024 + 1023]);
  EXPECT_EQ(Read32(bmp + size - 4 * 1024), screen[0]);
}

TEST_F(ScreenshotTest, RowsLongerThanTheWidthAreSteppedByTheirLength) {
  // Three pixels wide, rows of five: the padding never reaches the file.
  const std::vector<uint32_t> screen = {1, 2, 3, 0xDEAD, 0xDEAD, 4, 5, 6, 0xDEAD, 0xDEAD};
  features::ScreenCapture capture = features::CaptureScreen(screen, 3, 2, 5);
  size_t size = 0;
  platform::PoolPtr<uint8_t> file = features::EncodeBmp(capture, &size);
  ASSERT_EQ(size, 54u + 24);
  std::vector<uint32_t> pixels(6);
  std::memcpy(pixels.data(), file.get() + 54, 24);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{4, 5, 6, 1, 2, 3}));
}

TEST_F(ScreenshotTest, CaptureRefusesSizesItsPixelsDoNotCover) {
  const std::vector<uint32_t> screen(10);
  // 4 x 3 pixels need 12 values and only 10 are there.
  EXPECT_TRUE(features::CaptureScreen(screen, 4, 3, 4).empty());
  // The 10 values would be enough here; the row length of 3 is refused for being shorter than the
  // width of 4.
  EXPECT_TRUE(features::CaptureScreen(screen, 4, 2, 3).empty());
  EXPECT_TRUE(features::CaptureScreen(screen, 0, 2, 0).empty());
  // Starts away from zero, so the check below proves that the failed call wrote the size.
  size_t size = 7;
  EXPECT_FALSE(features::EncodeBmp({}, &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(ScreenshotTest, TheFileIsNamedAfterTheClockWithTheYearFrom2000) {
  EFI_TIME time{};
  time.Year = 2018;
  time.Month = 4;
  time.Day = 20;
  time.Hour = 10;
  time.Minute = 11;
  time.Second = 2;
  char16_t name[100] = {};
  features::ScreenshotFileName(name, 100, u"fs3:\\", time);
  EXPECT_EQ(std::u16string(name), u"fs3:\\180420101102.BMP");
  // Eight units hold seven characters and the terminator, so the name is cut after the "18" of the
  // year.
  char16_t shortName[8] = {};
  features::ScreenshotFileName(shortName, 8, u"fs3:\\", time);
  EXPECT_EQ(std::u16string(shortName), u"fs3:\\18");
}

}  // namespace
