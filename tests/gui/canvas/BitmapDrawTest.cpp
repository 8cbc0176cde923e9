// Bitmaps drawn whole, in part, stretched, turned and at an alpha.
#include "CanvasFixture.h"

namespace canvas::test {
namespace {

class BitmapDraw : public CanvasFixture {
 protected:
  // A 4×2 source: left half red, right half blue.
  void SetUp() override {
    CanvasFixture::SetUp();
    ASSERT_TRUE(source_.Allocate(4, 2));
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < 4; ++x) source_.Row(y)[x] = x < 2 ? 0xFFFF0000 : 0xFF0000FF;
  }
  Bitmap source_;
};

TEST_F(BitmapDraw, WholeBitmapLandsAtItsPositionAndAlphaBlendsIt) {
  canvas_.DrawBitmap(source_, 3, 5);
  EXPECT_EQ(InkBounds(), (IRect{3, 5, 7, 7}));
  EXPECT_EQ(At(3, 5), 0xFFFF0000u);
  EXPECT_EQ(At(6, 6), 0xFF0000FFu);

  Paint half;
  half.color = 0x80000000;
  canvas_.DrawBitmap(source_, 10, 10, &half);
  EXPECT_EQ(At(10, 10), 0xFFFF7F7Fu);
}

TEST_F(BitmapDraw, StretchedPartRepeatsEachSourcePixel) {
  canvas_.DrawBitmapRect(source_, {1, 0, 3, 2}, {0, 0, 8, 8});
  EXPECT_EQ(InkBounds(), (IRect{0, 0, 8, 8}));
  EXPECT_EQ(At(3, 7), 0xFFFF0000u);
  EXPECT_EQ(At(4, 0), 0xFF0000FFu);
}

TEST_F(BitmapDraw, SourceBeyondTheBitmapIsCutNotRead) {
  // Asks for twice the bitmap's width; only the real half is drawn, at the matching place.
  canvas_.DrawBitmapRect(source_, {0, 0, 8, 2}, {0, 0, 16, 4});
  EXPECT_EQ(InkBounds(), (IRect{0, 0, 8, 4}));
}

TEST_F(BitmapDraw, TurnedBitmapFollowsTheMatrix) {
  canvas_.Translate(10, 10);
  canvas_.Rotate(90);
  canvas_.DrawBitmap(source_, 0, 0);
  // Turned clockwise by 90 degrees about (10, 10): x runs down, y runs left.
  EXPECT_EQ(InkBounds(), (IRect{8, 10, 10, 14}));
  EXPECT_EQ(At(9, 10), 0xFFFF0000u);
  EXPECT_EQ(At(9, 13), 0xFF0000FFu);
}

TEST_F(BitmapDraw, ClearSourcePixelsLeaveTheCanvasAlone) {
  Bitmap clear;
  ASSERT_TRUE(clear.Allocate(8, 8));
  canvas_.DrawBitmap(clear, 0, 0);
  canvas_.DrawBitmapRect(clear, {0, 0, 8, 8}, {0, 0, 20, 20});
  EXPECT_EQ(InkBounds(), (IRect{32, 32, 0, 0}));
}

}  // namespace
}  // namespace canvas::test
