// Rectangles, round rectangles, lines and clips, rendered into a small bitmap.
#include "CanvasFixture.h"

namespace canvas::test {
namespace {

constexpr Color kRed = 0xFFFF0000;

using Shapes = CanvasFixture;

TEST_F(Shapes, RectangleWithoutAntiAliasingCoversThePixelsWhoseCentresItHolds) {
  canvas_.DrawRect({2.4f, 3.0f, 10.6f, 8.0f}, Solid(kRed));
  EXPECT_EQ(InkBounds(), (IRect{2, 3, 11, 8}));
  EXPECT_EQ(PartialPixels(kRed), 0);
}

TEST_F(Shapes, AntiAliasedRectangleShadesItsFractionalEdges) {
  canvas_.DrawRect({2.5f, 3.0f, 10.0f, 8.0f}, Solid(kRed, true));
  EXPECT_EQ(InkBounds(), (IRect{2, 3, 10, 8}));
  EXPECT_EQ(At(5, 5), Premultiply(kRed));
  // Column 2 is half covered: half red over white.
  EXPECT_NEAR(static_cast<int>(GreenOf(At(2, 5))), 128, 2);
  EXPECT_EQ(PartialPixels(kRed), 5);
}

TEST_F(Shapes, RoundRectangleLeavesItsCornersAndShadesThemOnlyWhenAntiAliased) {
  canvas_.DrawRoundRect({4, 4, 28, 28}, 8, 8, Solid(kRed));
  EXPECT_EQ(At(4, 4), Premultiply(kWhite));
  EXPECT_EQ(At(16, 4), Premultiply(kRed));
  EXPECT_EQ(At(16, 16), Premultiply(kRed));
  EXPECT_EQ(PartialPixels(kRed), 0);

  Reset(32, 32);
  canvas_.DrawRoundRect({4, 4, 28, 28}, 8, 8, Solid(kRed, true));
  EXPECT_EQ(At(4, 4), Premultiply(kWhite));
  EXPECT_GT(PartialPixels(kRed), 8);
  EXPECT_EQ(InkBounds(), (IRect{4, 4, 28, 28}));
}

TEST_F(Shapes, HairlineFrameWithoutAntiAliasingLiesOnTheEdgePixels) {
  Paint frame = Solid(kRed);
  frame.style = Paint::Style::kStroke;
  canvas_.DrawRect({4, 4, 12, 10}, frame);
  EXPECT_EQ(InkBounds(), (IRect{4, 4, 12, 10}));
  for (int32_t x = 4; x < 12; ++x) {
    EXPECT_EQ(At(x, 4), Premultiply(kRed));
    EXPECT_EQ(At(x, 9), Premultiply(kRed));
  }
  EXPECT_EQ(At(4, 6), Premultiply(kRed));
  EXPECT_EQ(At(11, 6), Premultiply(kRed));
  EXPECT_EQ(At(6, 6), Premultiply(kWhite));
}

TEST_F(Shapes, OnePixelLinesWithoutAntiAliasingFillOneRowOrColumn) {
  canvas_.DrawLine({2, 5}, {20, 5}, Solid(kRed));
  EXPECT_EQ(InkBounds(), (IRect{2, 5, 20, 6}));
  Reset(32, 32);
  canvas_.DrawLine({7, 1}, {7, 30}, Solid(kRed));
  EXPECT_EQ(InkBounds(), (IRect{7, 1, 8, 30}));
  EXPECT_EQ(PartialPixels(kRed), 0);
}

TEST_F(Shapes, PolylineFollowsEverySegmentAndAntiAliasedDiagonalsShade) {
  const Point zigzag[] = {{2, 2}, {28, 2}, {28, 28}};
  canvas_.DrawPolyline(zigzag, Solid(kRed));
  EXPECT_EQ(At(15, 2), Premultiply(kRed));
  EXPECT_EQ(At(28, 15), Premultiply(kRed));
  EXPECT_EQ(At(15, 15), Premultiply(kWhite));

  Reset(32, 32);
  canvas_.DrawLine({2, 2}, {28, 20}, Solid(kRed, true));
  EXPECT_GT(PartialPixels(kRed), 20);
}

TEST_F(Shapes, RectangleClipLimitsDrawingAndRestoreWidensItAgain) {
  canvas_.Save();
  canvas_.ClipRect({8, 8, 16, 16});
  canvas_.DrawRect({0, 0, 32, 32}, Solid(kRed));
  EXPECT_EQ(InkBounds(), (IRect{8, 8, 16, 16}));
  canvas_.Restore();
  canvas_.DrawRect({0, 0, 2, 2}, Solid(kRed));
  EXPECT_EQ(InkBounds(), (IRect{0, 0, 16, 16}));
}

TEST_F(Shapes, PolygonClipMasksEverythingOutsideTheTriangle) {
  const Point triangle[] = {{0, 0}, {32, 0}, {0, 32}};
  canvas_.Save();
  canvas_.ClipPolygon(triangle, false);
  canvas_.DrawRect({0, 0, 32, 32}, Solid(kRed));
  EXPECT_EQ(At(4, 4), Premultiply(kRed));
  EXPECT_EQ(At(28, 28), Premultiply(kWhite));
  EXPECT_EQ(At(20, 20), Premultiply(kWhite));
  canvas_.Restore();
  canvas_.DrawRect({0, 0, 32, 32}, Solid(kRed));
  EXPECT_EQ(At(28, 28), Premultiply(kRed));
}

TEST_F(Shapes, RotatedClipAndRotatedShapesFollowTheMatrix) {
  // A 20×4 bar turned by 90 degrees about its own centre stands 4 wide and 20 tall.
  canvas_.Rotate(90, 16, 16);
  canvas_.DrawRect({6, 14, 26, 18}, Solid(kRed));
  EXPECT_EQ(InkBounds(), (IRect{14, 6, 18, 26}));
}

TEST_F(Shapes, NothingIsDrawnWithoutABitmapOrOutsideIt) {
  Canvas empty;
  empty.DrawRect({0, 0, 10, 10}, Solid(kRed));
  empty.DrawLine({0, 0}, {5, 5}, Solid(kRed, true));
  canvas_.DrawRect({-100, -100, -50, -50}, Solid(kRed, true));
  canvas_.DrawRoundRect({40, 40, 90, 90}, 5, 5, Solid(kRed, true));
  canvas_.DrawLine({-10, 50}, {50, 50}, Solid(kRed));
  EXPECT_EQ(InkBounds(), (IRect{32, 32, 0, 0}));
}

}  // namespace
}  // namespace canvas::test
