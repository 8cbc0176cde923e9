#include "screens/vento/VentoCurves.h"

#include <gtest/gtest.h>

#include "features/fans/FanControl.h"

namespace {

using namespace screens::vento;
using gui::widgets::FAN_CURVE_MANUAL;
using gui::widgets::FAN_PROFILE_MANUAL;
using gui::widgets::FAN_PROFILE_SILENT;

// The board's shipped CPU FAN curve: 0, 30, 40, 60, 75 degrees at 51, 77, 115, 179, 255.
constexpr FanCurve kManual = {{0, 30, 40, 60, 75}, {51, 77, 115, 179, 255}};

void Values(const FanCurve& curve, uint32_t (&values)[10]) {
  for (size_t i = 0; i < 5; ++i) {
    values[i] = curve.T[i];
    values[5 + i] = curve.D[i];
  }
}

// The points start where the integer arithmetic puts them, a pixel from the rounded graph
// points at most, and read back as the same curve: only a real drag counts as a change.
TEST(VentoCurves, PointsStartOnTheCurveAndOnlyARealDragChangesIt) {
  const GraphPoints start = StartingPoints(kManual);
  EXPECT_EQ(start[1].x, 148);
  EXPECT_EQ(start[1].y, 173);
  EXPECT_EQ(start[4].x, 371);
  EXPECT_EQ(start[4].y, 0);
  FanCurveSet set{};
  set.Curves[FAN_CURVE_MANUAL] = kManual;
  const FanCurve committed = InGraphPoints(set).Curves[FAN_CURVE_MANUAL];
  uint32_t points[10];
  for (size_t i = 0; i < 5; ++i) {
    points[i] = static_cast<uint32_t>(start[i].x);
    points[5 + i] = static_cast<uint32_t>(start[i].y);
  }
  EXPECT_FALSE(ManualCurveDiffers(committed, points));
  Values(committed, points);
  points[7] -= 40;  // the middle point, dragged up
  EXPECT_TRUE(ManualCurveDiffers(committed, points));
  points[7] += 40;  // and back
  EXPECT_FALSE(ManualCurveDiffers(committed, points));
}

// After a type change or a calibration the manual curve stays above the set's floor and ends at
// full speed; the automatic curves are only converted.
TEST(VentoCurves, TheFlooredSetKeepsTheManualCurveAboveTheFloor) {
  FanCurveSet set{};
  set.LowestTemperature = 10;
  set.MinimumDuty = 153;
  set.Curves[FAN_CURVE_MANUAL] = kManual;
  set.Curves[0] = {{20, 40, 60, 80, 100}, {0, 100, 150, 200, 255}};
  const FanCurveSet floored = FlooredInGraphPoints(set);
  FanCurveSet expected = set;
  expected.Curves[FAN_CURVE_MANUAL] = {{10, 30, 40, 60, 75}, {153, 153, 153, 179, 255}};
  expected = InGraphPoints(expected);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(floored.Curves[FAN_CURVE_MANUAL].T[i], expected.Curves[FAN_CURVE_MANUAL].T[i]);
    EXPECT_EQ(floored.Curves[FAN_CURVE_MANUAL].D[i], expected.Curves[FAN_CURVE_MANUAL].D[i]);
    EXPECT_EQ(floored.Curves[0].D[i], expected.Curves[0].D[i]);
  }
  EXPECT_EQ(floored.Curves[0].D[0], 246u);  // duty 0 is the graph's bottom
}

// "Fan off" follows the selected fan's set, in both directions: a fan that offers it shows it
// even after one that does not was selected.
TEST(VentoCurves, FanOffIsShownExactlyForASetThatOffersIt) {
  EXPECT_FALSE(FanOffLookOf(false, FAN_PROFILE_MANUAL).shown);
  const FanOffLook manual = FanOffLookOf(true, FAN_PROFILE_MANUAL);
  EXPECT_TRUE(manual.shown);
  EXPECT_TRUE(manual.enabled);
  const FanOffLook silent = FanOffLookOf(true, FAN_PROFILE_SILENT);
  EXPECT_TRUE(silent.shown);
  EXPECT_FALSE(silent.enabled);
}

// On a 1024 x 600 screen the graph is drawn 0.78 times as high; its points read back in the
// design's pixels, a pixel off at most, so the programmed duty stays within a percent.
TEST(VentoCurves, PointsOnAScaledScreenReadBackInDesignPixels) {
  constexpr float kVertical = 600.0f / 768.0f;
  FanCurveSet set{};
  for (uint32_t y = 0; y <= kGraphHeight; ++y) {
    set.Curves[FAN_CURVE_MANUAL].D[0] = y;
    set.Curves[FAN_CURVE_MANUAL].T[0] = y * 2;
    const FanCurveSet screen = OnScreen(set, 1.0f, kVertical);
    EXPECT_LE(screen.Curves[FAN_CURVE_MANUAL].D[0], 192u);
    uint32_t points[10] = {};
    points[0] = screen.Curves[FAN_CURVE_MANUAL].T[0];
    points[5] = screen.Curves[FAN_CURVE_MANUAL].D[0];
    OffScreen(points, 1.0f, kVertical);
    EXPECT_EQ(points[0], y * 2);
    EXPECT_LE(points[5] > y ? points[5] - y : y - points[5], 1u) << y;
  }
}

TEST(VentoCurves, TheSwitchStandsOnForTypeA) {
  EXPECT_EQ(SwitchValueOfType(features::fans::FAN_TYPE_A), 1u);
  EXPECT_EQ(SwitchValueOfType(features::fans::FAN_TYPE_B), 0u);
  EXPECT_EQ(TypeOfSwitchValue(1), features::fans::FAN_TYPE_A);
  EXPECT_EQ(TypeOfSwitchValue(0), features::fans::FAN_TYPE_B);
}

}  // namespace
