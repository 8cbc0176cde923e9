// Logo images on the screen: placement, the 38.2 % centre of small logos, the top logo's
// scaling, clipping and what is left out.
#include "engine/graphics/LogoImage.h"

#include <gtest/gtest.h>

#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/LogoScreenState.h"
#include "tests/engine/graphics/GraphicsTestImages.h"
#include "tests/firmware/FakeGraphics.h"

namespace {

using graphics_test::SolidBmp;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kRed = {0, 0, 255, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {};

class LogoImage : public testing::Test {
 protected:
  // These globals outlive a test, so each one starts with no logo at the top, no images counted
  // and an empty box.
  void SetUp() override {
    gLogoAtTop = false;
    gLogoImageCount = 0;
    gLogoBox = {};
  }

  // Expects success even where nothing gets drawn, and returns the box around all pixels that are
  // not black, or no value if there are none. The screen is not cleared first, so a second call in
  // one test also sees what the first one drew.
  std::optional<fake::FakeGraphics::Box> Draw(const std::vector<uint8_t>& image, uint32_t placement,
                                              int64_t x, int64_t y, bool mayChangeMode = false) {
    uint64_t width = 0, height = 0;
    EXPECT_EQ(
        DrawImage(image.data(), image.size(), placement, x, y, mayChangeMode, &width, &height),
        EFI_SUCCESS);
    return graphics.DrawnBox(kBlack);
  }

  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics{firmware, {{1920, 1080}, {2048, 1280}}};
};

using Box = fake::FakeGraphics::Box;

// Across, (1920 - 400) / 2 = 760. Down, the logo's middle goes to 38.2 % of 1080, which is 412,
// and 412 - 150 = 262.
TEST_F(LogoImage, ASmallCentredLogoSitsAt382Thousandths) {
  EXPECT_EQ(Draw(SolidBmp(400, 300, kRed), PlacementCentre, 0, 0), (Box{760, 262, 400, 300}));
}

// The middle at 412 would put the top edge at 412 - 500 = -88, off the screen. Plain centring
// gives (1920 - 1000) / 2 = 460 and (1080 - 1000) / 2 = 40.
TEST_F(LogoImage, ALargeCentredLogoIsCentred) {
  EXPECT_EQ(Draw(SolidBmp(1000, 1000, kRed), PlacementCentre, 0, 0), (Box{460, 40, 1000, 1000}));
}

// The image is 100 x 100 on 800 x 600. From the right edge x is 800 - 100 - 10 = 690, and from the
// lower edge y is 600 - 100 - 20 = 480. A centred direction ignores its offset: (800 - 100) / 2 =
// 350 and (600 - 100) / 2 = 250. An unknown placement such as 99 counts as upper left.
TEST(ImagePlacement, OffsetsCountFromTheNamedEdge) {
  struct Case {
    uint32_t placement;
    SCREEN_POINT expected;
  };
  const Case cases[] = {{PlacementUpperLeft, {10, 20}},
                        {PlacementUpperCentre, {350, 20}},
                        {PlacementUpperRight, {690, 20}},
                        {PlacementCentreRight, {690, 250}},
                        {PlacementLowerRight, {690, 480}},
                        {PlacementLowerCentre, {350, 480}},
                        {PlacementLowerLeft, {10, 480}},
                        {PlacementCentreLeft, {10, 250}},
                        {99, {10, 20}}};
  for (const Case& c : cases) {
    SCREEN_POINT at = PlaceImage(c.placement, 10, 20, 100, 100, 800, 600);
    EXPECT_EQ(at.x, c.expected.x) << c.placement;
    EXPECT_EQ(at.y, c.expected.y) << c.placement;
  }
}

TEST_F(LogoImage, ALogoLargerThanTheScreenNeedsLeaveToChangeTheMode) {
  auto huge = SolidBmp(2000, 1200, kRed);
  EXPECT_EQ(Draw(huge, PlacementCentre, 0, 0), std::nullopt);
  EXPECT_EQ(graphics.setModeCalls, 0u);
  // With leave given, the 2048 x 1280 mode is set and the logo centred in it: (2048 - 2000) / 2 =
  // 24 and (1280 - 1200) / 2 = 40.
  EXPECT_EQ(Draw(huge, PlacementCentre, 0, 0, true), (Box{24, 40, 2000, 1200}));
  EXPECT_EQ(graphics.width(), 2048u);
}

TEST_F(LogoImage, TheTopLogoIsScaledIntoItsBoxAndCollected) {
  gLogoAtTop = true;
  gLogoImageCount = 1;
  // The scaling keeps the shape: 1600 / 400 and 768 / 192 are both 4.
  EXPECT_EQ(Draw(SolidBmp(1600, 400, kRed), PlacementUpperLeft, 0, 0), (Box{0, 0, 768, 192}));
  // The last pixel has the full colour, so the blending does not fade towards the right and lower
  // edges.
  EXPECT_EQ(graphics.At(767, 191), kRed);
  EXPECT_EQ(gLogoImageCount, 2);
  int64_t x = 0, y = 0, w = 0, h = 0;
  LogoBoundingBox(&x, &y, &w, &h, false);
  EXPECT_EQ((Box{uint32_t(x), uint32_t(y), uint32_t(w), uint32_t(h)}), (Box{0, 0, 768, 192}));
}

// A very thin logo would scale to no rows at all; it keeps one.
TEST_F(LogoImage, AThinTopLogoKeepsOneRow) {
  gLogoAtTop = true;
  gLogoImageCount = 1;
  // Scaled by 768 / 1900, the single row comes to about 0.4, which whole numbers cut to 0.
  EXPECT_EQ(Draw(SolidBmp(1900, 1, kRed), PlacementUpperLeft, 0, 0), (Box{0, 0, 768, 1}));
}

TEST_F(LogoImage, AnEmptyImageDrawsNothing) {
  gLogoAtTop = true;
  gLogoImageCount = 1;
  EXPECT_EQ(Draw(SolidBmp(0, 0, kRed), PlacementCentre, 0, 0), std::nullopt);
  // The count stays at 1, so an image without pixels is not collected either.
  EXPECT_EQ(gLogoImageCount, 1);
}

TEST_F(LogoImage, ImagesReachingPastAnEdgeAreClipped) {
  // Of 100 columns, 30 lie left of the screen and 70 remain. The rows would run to 1060 + 50 =
  // 1110, so of the 50 only the 20 above 1080 are drawn.
  EXPECT_EQ(Draw(SolidBmp(100, 50, kRed), PlacementUpperLeft, -30, 1060), (Box{0, 1060, 70, 20}));
}

TEST_F(LogoImage, OtherFormatsAndNoScreenAreRefused) {
  uint64_t w = 0, h = 0;
  const uint8_t gif[] = {'G', 'I', 'F', '8'};
  EXPECT_EQ(DrawImage(gif, sizeof(gif), PlacementCentre, 0, 0, false, &w, &h), EFI_UNSUPPORTED);
  // DrawImage takes no firmware argument. A second fake firmware with no graphics on it replaces
  // the fixture's for the calls that follow, so even a valid bitmap finds no screen.
  fake::FakeFirmware bare;
  auto image = SolidBmp(4, 4, kRed);
  EXPECT_EQ(DrawImage(image.data(), image.size(), PlacementCentre, 0, 0, false, &w, &h),
            EFI_UNSUPPORTED);
}

// Output column x reads the source at x * 2 / 4. Column 1 falls at 0.5, halfway between the two
// pixels, and column 2 exactly on the second. Column 3 falls at 1.5, where the right neighbour
// would lie outside the image, so the last pixel stands in for it.
TEST(ScaleImageBilinear, BlendsNeighboursAndRepeatsTheLastColumn) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL source[2] = {{0, 0, 0, 0}, {200, 100, 40, 0}};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL out[4] = {};
  ScaleImageBilinear(source, 2, 1, out, 4, 1);
  EXPECT_EQ(out[0], (EFI_GRAPHICS_OUTPUT_BLT_PIXEL{0, 0, 0, 0}));
  EXPECT_EQ(out[1], (EFI_GRAPHICS_OUTPUT_BLT_PIXEL{100, 50, 20, 0}));
  EXPECT_EQ(out[2], source[1]);
  EXPECT_EQ(out[3], source[1]);
}

}  // namespace
