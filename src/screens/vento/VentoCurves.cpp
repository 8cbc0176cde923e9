/*
 * Converts fan curves between temperature and duty, points of the design graph and screen pixels,
 * and derives the states of the page's two toggles. Curve sets are changed in a copy, so the
 * caller's set stays as it was; only OffScreen writes to its argument. Nothing is remembered
 * between calls, so callers must know which unit a curve is in.
 */
#include "screens/vento/VentoCurves.h"

#include <algorithm>
#include <cstring>

#include "features/fans/FanControl.h"

namespace screens::vento {
namespace {

namespace fans = features::fans;
using gui::widgets::FAN_CURVE_MANUAL;
using gui::widgets::FAN_CURVE_POINTS;
using gui::widgets::FAN_PROFILE_MANUAL;

constexpr uint32_t kFullDuty = 255;

// Temperatures take slots 0 to 4 and duties 5 to 9.
void ToValues(const FanCurve& curve, uint32_t (&values)[10]) {
  std::copy(std::begin(curve.T), std::end(curve.T), values);
  std::copy(std::begin(curve.D), std::end(curve.D), values + FAN_CURVE_POINTS);
}

void FromValues(const uint32_t (&values)[10], FanCurve& curve) {
  std::copy(values, values + FAN_CURVE_POINTS, curve.T);
  std::copy(values + FAN_CURVE_POINTS, values + 10, curve.D);
}

}  // namespace

FanCurveSet InGraphPoints(const FanCurveSet& set) {
  FanCurveSet copy = set;
  for (FanCurve& curve : copy.Curves) {
    uint32_t values[10];
    ToValues(curve, values);
    fans::CurveToGraphPoints(values, kGraphWidth, kGraphHeight);
    FromValues(values, curve);
  }
  return copy;
}

// The floors are in temperature and duty, so they are applied before the conversion.
FanCurveSet FlooredInGraphPoints(const FanCurveSet& set) {
  FanCurveSet floored = set;
  FanCurve& manual = floored.Curves[FAN_CURVE_MANUAL];
  for (uint32_t& t : manual.T) t = std::max(t, set.LowestTemperature);
  for (uint32_t& d : manual.D) d = std::max(d, set.MinimumDuty);
  // The last point is at full duty whatever was stored.
  manual.D[FAN_CURVE_POINTS - 1] = kFullDuty;
  return InGraphPoints(floored);
}

GraphPoints StartingPoints(const FanCurve& manual) {
  GraphPoints points{};
  for (size_t i = 0; i < FAN_CURVE_POINTS; ++i) {
    const uint32_t percent = fans::DutyToPercent(manual.D[i]);
    // Division drops the fraction: at a width of 495, 50 degrees gives 247. The y counts from the
    // top, so 100 % gives 0.
    points[i].x = static_cast<int32_t>(manual.T[i] * kGraphWidth / 100);
    points[i].y =
        static_cast<int32_t>(kGraphHeight) - static_cast<int32_t>(percent * kGraphHeight / 100);
  }
  return points;
}

// Expects both curves in graph points. Both take the same way back, so a difference lost in that
// rounding is no change.
bool ManualCurveDiffers(const FanCurve& committed, const uint32_t (&points)[10]) {
  uint32_t before[10];
  ToValues(committed, before);
  uint32_t now[10];
  std::memcpy(now, points, sizeof(now));
  fans::GraphPointsToCurve(before);
  fans::GraphPointsToCurve(now);
  return !std::equal(std::begin(before), std::end(before), std::begin(now));
}

FanCurveSet OnScreen(const FanCurveSet& set, float horizontal, float vertical) {
  FanCurveSet scaled = set;
  for (FanCurve& curve : scaled.Curves) {
    for (uint32_t& t : curve.T) t = static_cast<uint32_t>(static_cast<float>(t) * horizontal);
    for (uint32_t& d : curve.D) d = static_cast<uint32_t>(static_cast<float>(d) * vertical);
  }
  return scaled;
}

// Rounded to the nearest design pixel: a point put on the screen reads back where it was.
void OffScreen(uint32_t (&points)[10], float horizontal, float vertical) {
  // At scale 1.5, 101 is shown at 151; 151 / 1.5 + 0.5 is 101.17, which gives 101 again. A scale
  // must not be zero.
  for (size_t i = 0; i < 10; ++i) {
    const float scale = i < FAN_CURVE_POINTS ? horizontal : vertical;
    // Pixels are never negative: adding a half and truncating rounds them.
    const float design = static_cast<float>(points[i]) / scale + 0.5f;
    points[i] = static_cast<uint32_t>(design);
  }
}

uint64_t SwitchValueOfType(uint32_t controlType) { return controlType == fans::FAN_TYPE_A ? 1 : 0; }

// Any value but zero counts as on.
uint32_t TypeOfSwitchValue(uint64_t value) {
  return value != 0 ? fans::FAN_TYPE_A : fans::FAN_TYPE_B;
}

// "Fan off" is there exactly when the selected fan's set offers it, whatever was shown for the
// fan selected before.
FanOffLook FanOffLookOf(bool available, uint32_t profile) {
  // Without the offer both are false, even under Manual.
  return {available, available && profile == static_cast<uint32_t>(FAN_PROFILE_MANUAL)};
}

}  // namespace screens::vento
