// The display's tooltip while a fan curve point is dragged: beside the pointer, telling the
// temperature and duty of the point's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gui {
class CElement;
}

namespace gui::widgets {

// "Temperature: 30°C\nFan Power Duty: 50%" into the buffer; the characters written.
size_t FanTooltipText(int32_t temperature, int32_t duty, std::span<char16_t> out);

// How the tooltip element's text is set: its controller's business, which the front end
// installs when it builds the tooltip.
using TooltipTextSetter = void (*)(CElement& tooltip, std::u16string_view text);
void SetTooltipTextSetter(TooltipTextSetter setter);

// Shows the tooltip for the point at graph position (x, y), unless the pointer is too near the
// screen's right or bottom edge for it.
void ShowFanTooltip(int32_t x, int32_t y);
// Puts it away: at the origin, empty, hidden and behind everything.
void HideFanTooltip();

}  // namespace gui::widgets
