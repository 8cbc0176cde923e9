// A sensor's history as a graph (a picture shown under the curve of the samples, the curve drawn
// over it), or one of five stored five-point fan curves as a line. A refresh timer asks the
// owner for fresh samples.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gui/canvas/Canvas.h"
#include "gui/elements/TimerList.h"
#include "gui/widgets/Widget.h"

namespace gui::widgets {

enum SENSOR_GRAPH_ATTRIBUTE : uint32_t {
  ATTR_FAN_CURVES = 361,
  ATTR_CURVE_OFFSET_X = 364,
  ATTR_CURVE_OFFSET_Y = 365,
  ATTR_GRAPH_RECORD = 387,
  ATTR_CURVE_COLOR = 389,
};

// The picture under the history curve.
inline constexpr uint16_t GRAPH_FILL_IMAGE = 1838;

class CSensorGraph final : public CWidget, public ITimerCallback {
 public:
  static constexpr size_t kGraphRecordSize = 16;
  static constexpr size_t kCurveRecordSize = 224;
  static constexpr uint32_t kCurveLineColour = 0x77FFFFFF;

  explicit CSensorGraph(CElement* parent) : CWidget(parent) {}

  void Paint(CCacheSurface& surface) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void OnTimerTick() override;
  // Registers the refresh timer; the id is kept for the destructor.
  void StartRefresh(int32_t period);

  // 0: sample history; any other value: a fan curve.
  uint8_t CurveMode() const { return graphRecord[0]; }
  // The sample value drawn at the top of the graph.
  uint16_t MaxValue() const;
  int32_t CurveSelector() const;

  std::vector<uint16_t> samples;  // sampleCount + 1 entries; the owner fills them
  size_t sampleCount = 0;
  std::array<uint8_t, kGraphRecordSize> graphRecord{};
  std::array<uint8_t, kCurveRecordSize> curveRecord{};
  int32_t curveOffsetX = 0;
  int32_t curveOffsetY = 0;
  uint32_t curveColor = 0;
  uint32_t timerId = 0;  // 0 none; TIMER_ID_FLAG + row for a callback timer

 private:
  ~CSensorGraph() override;
  void PaintHistory(canvas::Canvas& canvas);
  void PaintFanCurve(canvas::Canvas& canvas);
};

}  // namespace gui::widgets
