#include "gui/widgets/SensorGraph.h"

#include <cstring>

#include "gui/canvas/Canvas.h"
#include "gui/canvas/Paint.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/Element.h"
#include "gui/widgets/WidgetImage.h"
#include "platform/ByteReader.h"

namespace gui::widgets {

namespace {

constexpr size_t kMaxValueOffset = 6;
constexpr size_t kSelectorOffset = 4;
constexpr size_t kCurvePoints = 5;
// Where each selector's curve starts in the curve record; other selectors take the first.
constexpr size_t kCurveOffsets[] = {16, 96, 56, 176, 136};
constexpr size_t kCurveWithRaisedStart = 3;

template <size_t N>
void CopyValue(const LAYOUT_ATTRIBUTE& a, std::array<uint8_t, N>& out) {
  std::memcpy(out.data(), a.value, std::min<size_t>(a.length, N));
}

}  // namespace

CSensorGraph::~CSensorGraph() {
  CTimerList& timers = CTimerList::Instance();
  if ((timerId & TIMER_ID_FLAG) != 0) {
    timers.RemoveCallbackTimer(timerId, this);
  } else if (timerId != 0 && timerId < MAX_ELEMENT_TIMERS) {
    timers.elementTimers[timerId].used = 0;
  }
}

void CSensorGraph::StartRefresh(int32_t period) {
  timerId = CTimerList::Instance().AddCallbackTimer(this, period);
}

void CSensorGraph::OnTimerTick() { Report(ITEM_EVENT_REFRESH); }

uint16_t CSensorGraph::MaxValue() const {
  return platform::ByteReader(graphRecord).Read<uint16_t>(kMaxValueOffset).value_or(0);
}

int32_t CSensorGraph::CurveSelector() const {
  return platform::ByteReader(curveRecord).Read<int32_t>(kSelectorOffset).value_or(0);
}

void CSensorGraph::ApplyAttributes(const LAYOUT_ATTRIBUTE* list) {
  CWidget::ApplyAttributes(list);
  for (const LAYOUT_ATTRIBUTE* a = list; a != nullptr; a = a->next) {
    switch (a->id) {
      case ATTR_WIDTH:
        if (auto v = a->Int(); v && *v >= 0) {
          sampleCount = static_cast<size_t>(*v);
          if (sampleCount != 0) samples.assign(sampleCount + 1, 0);
        }
        break;
      case ATTR_FAN_CURVES:
        if (a->value != nullptr) CopyValue(*a, curveRecord);
        break;
      case ATTR_CURVE_OFFSET_X:
        curveOffsetX = a->Int().value_or(curveOffsetX);
        break;
      case ATTR_CURVE_OFFSET_Y:
        curveOffsetY = a->Int().value_or(curveOffsetY);
        break;
      case ATTR_CURVE_COLOR:
        curveColor = a->Colour().value_or(curveColor);
        break;
      case ATTR_GRAPH_RECORD:
        if (a->value != nullptr) CopyValue(*a, graphRecord);
        break;
      default:
        break;
    }
  }
  GetElement()->SetImageVisible(true);
}

// Without a top value there is no scale to draw samples by: no history is drawn.
void CSensorGraph::PaintHistory(canvas::Canvas& canvas) {
  const uint16_t top = MaxValue();
  const size_t count = std::min(sampleCount, samples.size());
  if (top == 0 || count == 0) return;
  const int32_t h = GetElement()->GetHeight();
  const int32_t w = GetElement()->GetWidth();
  std::vector<canvas::Point> curve;
  curve.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const int32_t y = h - (h * samples[i]) / top;
    curve.push_back({static_cast<float>(i), static_cast<float>(y)});
  }
  std::vector<canvas::Point> area;
  area.reserve(count + 3);
  area.push_back({0, static_cast<float>(h)});
  area.insert(area.end(), curve.begin(), curve.end());
  area.push_back({static_cast<float>(count - 1), static_cast<float>(h)});
  area.push_back({0, static_cast<float>(h)});
  const canvas::Bitmap* fill = LoadPicture(imageSlots[0].package, GRAPH_FILL_IMAGE);
  if (fill != nullptr && !fill->IsEmpty()) {
    canvas.Save();
    canvas.ClipPolygon(area);
    canvas.DrawBitmapRect(
        *fill, {0, 0, static_cast<float>(fill->Width()), static_cast<float>(fill->Height())},
        {0, 0, static_cast<float>(w), static_cast<float>(h)});
    canvas.Restore();
  }
  canvas::Paint line;
  line.color = kCurveLineColour;
  line.style = canvas::Paint::Style::kStroke;
  canvas.DrawPolyline(curve, line);
}

void CSensorGraph::PaintFanCurve(canvas::Canvas& canvas) {
  const int32_t selector = CurveSelector();
  const size_t start = selector >= 0 && static_cast<size_t>(selector) < std::size(kCurveOffsets)
                           ? kCurveOffsets[selector]
                           : kCurveOffsets[0];
  const platform::ByteReader record(curveRecord);
  std::array<int32_t, kCurvePoints> x{};
  std::array<int32_t, kCurvePoints> y{};
  for (size_t i = 0; i < kCurvePoints; ++i) {
    x[i] = record.Read<int32_t>(start + 4 * i).value_or(0);
    y[i] = record.Read<int32_t>(start + 4 * (kCurvePoints + i)).value_or(0);
  }
  if (selector == static_cast<int32_t>(kCurveWithRaisedStart)) y[0] = y[1];
  const int32_t ox = curveOffsetX;
  const int32_t oy = curveOffsetY;
  const int32_t clientHeight = Client()->GetHeight();
  const int32_t width = GetElement()->GetWidth();
  const auto P = [](int32_t px, int32_t py) {
    return canvas::Point{static_cast<float>(px), static_cast<float>(py)};
  };
  const std::array<canvas::Point, 8> points = {
      P(ox, clientHeight - oy), P(ox, y[0] + oy),         P(x[0] + ox, y[0] + oy),
      P(x[1] + ox, y[1] + oy),  P(x[2] + ox, y[2] + oy),  P(x[3] + ox, y[3] + oy),
      P(x[4] + ox, y[4] + oy),  P(width - ox, y[4] + oy),
  };
  canvas::Paint line;
  line.color = curveColor;
  line.style = canvas::Paint::Style::kStroke;
  canvas.DrawPolyline(points, line);
}

void CSensorGraph::Paint(CCacheSurface& surface) {
  CWidget::Paint(surface);
  if (CurveMode() == 0) {
    PaintHistory(surface.Canvas());
  } else {
    PaintFanCurve(surface.Canvas());
  }
}

}  // namespace gui::widgets
