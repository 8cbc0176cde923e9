#include "gui/widgets/Divider.h"

#include "gui/canvas/Canvas.h"
#include "gui/canvas/Paint.h"
#include "gui/elements/CacheSurface.h"
#include "gui/elements/Element.h"

namespace gui::widgets {
namespace {

// The glow of the bar styles, along x and y whatever the orientation; none for a radius of 0.
std::optional<canvas::RadialGradient> Glow(int32_t style, int32_t w, int32_t h, uint32_t argb) {
  const canvas::Color c(argb);
  canvas::RadialGradient g;
  g.inner = c;
  const int32_t halfW = w / 2;  // halves in whole pixels
  const int32_t halfH = h / 2;
  const auto half = static_cast<float>(halfH);
  switch (style) {
    case DIVIDER_GLOW_FROM_RIGHT:
      g.centre = {static_cast<float>(w), half};
      g.radius = static_cast<float>(w);
      g.outer = canvas::kTransparent;
      break;
    case DIVIDER_GLOW_FROM_LEFT:
      g.centre = {0, half};
      g.radius = static_cast<float>(w);
      g.outer = canvas::Color(argb & 0x00FFFFFF);
      break;
    case DIVIDER_GLOW_FROM_MIDDLE:
      g.centre = {static_cast<float>(halfW), half};
      g.radius = static_cast<float>(halfW);
      g.outer = canvas::kTransparent;
      break;
    default:
      return std::nullopt;
  }
  if (g.radius <= 0) return std::nullopt;
  return g;
}

}  // namespace

void CDivider::Paint(CCacheSurface& surface) {
  const CElement* element = GetElement();
  if (element == nullptr) return;
  const int32_t w = element->GetWidth();
  const int32_t h = element->GetHeight();
  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  const bool horizontal = orientation == DIVIDER_HORIZONTAL;
  canvas::Paint paint;
  paint.style = canvas::Paint::Style::kStroke;
  paint.color = canvas::Color(element->GetForegroundColor());
  canvas::Canvas& canvas = surface.Canvas();
  if (style == DIVIDER_HAIRLINE) {
    paint.strokeWidth = 0;
    if (horizontal) {
      canvas.DrawLine({0, fh - 1}, {fw, fh - 1}, paint);
    } else {
      canvas.DrawLine({fw - 1, 0}, {fw - 1, fh}, paint);
    }
    return;
  }
  if (style != DIVIDER_BAR && style != DIVIDER_GLOW_FROM_RIGHT && style != DIVIDER_GLOW_FROM_LEFT &&
      style != DIVIDER_GLOW_FROM_MIDDLE)
    return;
  paint.gradient = Glow(style, w, h, element->GetForegroundColor());
  const int32_t halfW = w / 2;  // halves in whole pixels
  const int32_t halfH = h / 2;
  const auto midX = static_cast<float>(halfW);
  const auto midY = static_cast<float>(halfH);
  if (horizontal) {
    if (h < 0) return;
    paint.strokeWidth = fh;
    canvas.DrawLine({0, midY}, {fw, midY}, paint);
  } else {
    paint.strokeWidth = fw;
    canvas.DrawLine({midX, 0}, {midX, fh}, paint);
  }
}

}  // namespace gui::widgets
