/*
 * Checks the pixel arithmetic against literal ARGB values, first on single pixels and then on
 * three-pixel rows. Both span functions take colours already multiplied by their alpha and a
 * coverage from 0 to 255. The expected values depend on the rounding, so a change to it shows up
 * here.
 */
#include "gui/canvas/Blend.h"

#include <gtest/gtest.h>

#include <array>

namespace canvas {
namespace {

TEST(Blend, PremultipliesAndScalesWithRounding) {
  EXPECT_EQ(Premultiply(0x80FF8000), 0x80804000u);
  EXPECT_EQ(Premultiply(0xFF123456), 0xFF123456u);
  EXPECT_EQ(Premultiply(0x00FFFFFF), 0u);
  // Green is 0x40 × 255 / 0x80 = 127.5, which must round up to 0x80.
  EXPECT_EQ(Unpremultiply(0x80804000), 0x80FF8000u);
  EXPECT_EQ(ScalePixel(0xFFFFFFFF, 128), 0x80808080u);
  EXPECT_EQ(ScalePixel(0xFF102030, 255), 0xFF102030u);
  EXPECT_EQ(ScalePixel(0xFF102030, 0), 0u);
}

TEST(Blend, SolidSpansTakeTheirFastPathsAndBlendOtherwise) {
  struct Case {
    Pixel color;
    uint32_t coverage;
    Pixel expected;
  };
  const Case cases[] = {
      {0xFF0000FF, 255, 0xFF0000FF},  // opaque: replaces
      {0xFF0000FF, 0, 0xFFFFFFFF},    // no coverage: untouched
      {0x00000000, 255, 0xFFFFFFFF},  // clear colour: untouched
      {0x80000080, 255, 0xFF7F7FFF},  // half blue over white
      {0xFF000000, 128, 0xFF7F7F7F},  // black at half coverage
  };
  for (const Case& c : cases) {
    std::array<Pixel, 3> row{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    BlendSolidSpan(row.data(), 3, c.color, c.coverage);
    EXPECT_EQ(row[0], c.expected) << std::hex << c.color << " at " << c.coverage;
    EXPECT_EQ(row[2], c.expected);
  }
}

TEST(Blend, PixelSpansSkipClearAndCopyOpaqueSources) {
  std::array<Pixel, 3> row{0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
  // The third source is half red: over green it keeps red 0x80 and lets 127/255 of the green
  // through, 0x7F.
  const std::array<Pixel, 3> src{0x00000000, 0xFFFF0000, 0x80800000};
  BlendPixelSpan(row.data(), src.data(), 3, 255);
  EXPECT_EQ(row[0], 0xFF00FF00u);
  EXPECT_EQ(row[1], 0xFFFF0000u);
  EXPECT_EQ(row[2], 0xFF807F00u);
  BlendPixelSpan(row.data(), src.data(), 3, 0);
  EXPECT_EQ(row[1], 0xFFFF0000u);
}

}  // namespace
}  // namespace canvas
