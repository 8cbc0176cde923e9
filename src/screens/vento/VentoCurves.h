// The arithmetic between the fan service's curves and the fan page's graph: a fan's set in the
// graph's pixels, the places of the points a graph starts with, and whether dragged points make
// another manual curve than the committed one.
#pragma once

#include <array>
#include <cstdint>

#include "gui/widgets/FanCurveSet.h"

namespace screens::vento {

using gui::widgets::FanCurve;
using gui::widgets::FanCurveSet;

// The graph's points, 495 x 246 pixels, x from the left and y from the top.
inline constexpr uint32_t kGraphWidth = 495;
inline constexpr uint32_t kGraphHeight = 246;

struct GraphPoint {
  int32_t x = 0;
  int32_t y = 0;
};
using GraphPoints = std::array<GraphPoint, gui::widgets::FAN_CURVE_POINTS>;

// A copy of the set with all five curves in graph pixels.
FanCurveSet InGraphPoints(const FanCurveSet& set);
// The same after the manual curve was kept within the set's floor: every temperature at least
// LowestTemperature, every duty at least MinimumDuty, and the last point at full speed.
FanCurveSet FlooredInGraphPoints(const FanCurveSet& set);
// Where the points of a manual curve (curve units) start on the graph.
GraphPoints StartingPoints(const FanCurve& manual);
// Both the committed curve and the current points (graph pixels, temperatures then duties) read
// back as curve units; true when any of the ten values differs.
bool ManualCurveDiffers(const FanCurve& committed, const uint32_t (&points)[10]);

// The graph is drawn in screen pixels, its arithmetic is in the design's: a set's curves taken
// to the screen by the mode's scale factors, and points read off the screen taken back.
FanCurveSet OnScreen(const FanCurveSet& set, float horizontal, float vertical);
void OffScreen(uint32_t (&points)[10], float horizontal, float vertical);

// The fan-type switch stands on (1) for type A and off (0) for type B.
uint64_t SwitchValueOfType(uint32_t controlType);
uint32_t TypeOfSwitchValue(uint64_t value);

// How "Fan off" and its label stand for a fan's set and the profile in force.
struct FanOffLook {
  bool shown = false;
  bool enabled = false;  // only in Manual
};
FanOffLook FanOffLookOf(bool available, uint32_t profile);

}  // namespace screens::vento
