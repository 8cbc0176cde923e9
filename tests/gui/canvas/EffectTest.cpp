// Blur masks, the colour matrix and the radial gradient.
#include "CanvasFixture.h"

namespace canvas::test {
namespace {

constexpr Color kBlack = 0xFF000000;

class Effects : public CanvasFixture {
 protected:
  void SetUp() override { Reset(48, 48); }

  void DrawBlurred(BlurStyle style) {
    Paint paint = Solid(kBlack, true);
    paint.blur = BlurMaskFilter{style, 3};
    canvas_.DrawRect({16, 16, 32, 32}, paint);
  }
  bool Untouched(int32_t x, int32_t y) const { return At(x, y) == Premultiply(kWhite); }
  bool Black(int32_t x, int32_t y) const { return At(x, y) == Premultiply(kBlack); }
};

TEST_F(Effects, BlurStylesKeepOrDropTheInsideAndTheOutside) {
  struct Case {
    BlurStyle style;
    bool centreDark;      // the middle of the shape stays (nearly) solid
    bool outsideTouched;  // the halo reaches 3 px beyond the edge
    bool insideEdgeFull;  // just inside the edge is as dark as the shape
  };
  const Case cases[] = {
      {BlurStyle::kNormal, true, true, false},
      {BlurStyle::kSolid, true, true, true},
      {BlurStyle::kOuter, false, true, false},
      {BlurStyle::kInner, true, false, false},
  };
  for (const Case& c : cases) {
    Reset(48, 48);
    DrawBlurred(c.style);
    SCOPED_TRACE(static_cast<int>(c.style));
    EXPECT_EQ(GreenOf(At(24, 24)) < 24, c.centreDark);
    EXPECT_EQ(!Untouched(13, 24), c.outsideTouched);
    EXPECT_EQ(Black(16, 24), c.insideEdgeFull);
    EXPECT_TRUE(Untouched(2, 2));  // beyond three sigma
  }
  Reset(48, 48);
  DrawBlurred(BlurStyle::kInner);
  EXPECT_GT(GreenOf(At(16, 24)), GreenOf(At(18, 24)));  // lighter towards the edge
}

TEST_F(Effects, BlurStaysInsideTheClip) {
  canvas_.ClipRect({16, 16, 32, 32});
  DrawBlurred(BlurStyle::kNormal);
  EXPECT_EQ(InkBounds(), (IRect{16, 16, 32, 32}));
}

TEST_F(Effects, ColourMatrixTurnsABitmapGrey) {
  Bitmap red;
  ASSERT_TRUE(red.Allocate(2, 2));
  red.Erase(0xFFFF0000);
  Paint grey;
  grey.colorMatrix = ColorMatrix{{0.3f, 0.59f, 0.11f, 0, 0, 0.3f, 0.59f, 0.11f, 0, 0,
                                  0.3f, 0.59f, 0.11f, 0, 0, 0,    0,     0,     1, 0}};
  canvas_.DrawBitmap(red, 4, 4, &grey);
  EXPECT_EQ(At(4, 4), 0xFF4D4D4Du);  // 0.3 × 255
  grey.colorMatrix->m[4] = 255;      // the offset column adds in 0 to 255
  canvas_.DrawBitmap(red, 8, 8, &grey);
  EXPECT_EQ(At(8, 8), 0xFFFF4D4Du);
}

TEST_F(Effects, RadialGradientRunsFromInnerColourToOuterColour) {
  Paint paint;
  paint.gradient = RadialGradient{{24, 24}, 16, 0xFF0000FF, 0xFF00FF00};
  canvas_.DrawRect({0, 0, 48, 48}, paint);
  EXPECT_NEAR(static_cast<int>(BlueOf(At(24, 24))), 244, 1);  // 0.7 px from the centre
  EXPECT_EQ(At(0, 0), 0xFF00FF00u);                           // beyond the radius: the outer colour
  const Pixel halfway = At(32, 24);
  EXPECT_NEAR(static_cast<int>(BlueOf(halfway)), 120, 8);
  EXPECT_NEAR(static_cast<int>(GreenOf(halfway)), 135, 8);
}

}  // namespace
}  // namespace canvas::test
