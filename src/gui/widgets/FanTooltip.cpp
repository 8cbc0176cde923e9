/*
 * Places the display's one shared tooltip near the pointer and fills it with the temperature and
 * duty of a fan point. ShowFanTooltip turns the point's screen position into design pixels, reads
 * them through the graph's conversions, and hands the text to the function registered with
 * SetTooltipTextSetter. Without a tooltip element nothing happens; without a setter the tooltip
 * appears but its text is not set.
 */
#include "gui/widgets/FanTooltip.h"

#include "gui/widgets/DesignScale.h"

#include <array>

#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/FanPointLayout.h"
#include "gui/widgets/ValueText.h"

namespace gui::widgets {
namespace {

TooltipTextSetter gSetter = nullptr;

constexpr int32_t kRoomRight = 115;
constexpr int32_t kRoomBelow = 57;
constexpr int32_t kBelowPointer = 32;
constexpr int32_t kWidth = 140;
constexpr int32_t kHeight = 25;

// Returns the new length; characters that do not fit are dropped, so the length never passes
// out.size().
size_t Append(std::span<char16_t> out, size_t n, std::u16string_view text) {
  for (char16_t c : text)
    if (n < out.size()) out[n++] = c;
  return n;
}

size_t AppendNumber(std::span<char16_t> out, size_t n, int32_t v) {
  std::array<char16_t, DECIMAL_TEXT_CHARS> digits{};
  const size_t count = IntToDecimalText(v, digits);
  return Append(out, n, {digits.data(), count});
}

}  // namespace

size_t FanTooltipText(int32_t temperature, int32_t duty, std::span<char16_t> out) {
  size_t n = Append(out, 0, u"Temperature: ");
  n = AppendNumber(out, n, temperature);
  n = Append(out, n, u"\u00B0C\nFan Power Duty: ");
  n = AppendNumber(out, n, duty);
  return Append(out, n, u"%");
}

void SetTooltipTextSetter(TooltipTextSetter setter) { gSetter = setter; }

void ShowFanTooltip(int32_t x, int32_t y) {
  CElement* tooltip = CDisplay::Instance().tooltip;
  if (tooltip == nullptr) return;
  const CApplication& app = CApplication::Instance();
  const auto px = static_cast<int32_t>(app.pointerX);
  const auto py = static_cast<int32_t>(app.pointerY);
  const canvas::Rect& screen = CDisplay::Instance().ScreenRect();
  // Near the right or bottom edge the tooltip is left as it was. On a screen 1024 wide, pointer x
  // 908 still passes and 909 does not.
  if (static_cast<float>(px + kRoomRight) >= screen.Width() ||
      static_cast<float>(py + kRoomBelow) >= screen.Height())
    return;
  tooltip->SetX(px);
  tooltip->SetY(py + kBelowPointer);
  tooltip->SetWidth(kWidth);
  tooltip->SetHeight(kHeight);
  tooltip->SetVisible(true);
  tooltip->BringToFront();
  // The fixed text takes 33 characters and two int32_t numbers at most 11 each, 55 in all.
  std::array<char16_t, 64> text{};
  // The points stand in screen pixels; the graph reads in the design's.
  const auto designX = static_cast<int32_t>(static_cast<float>(x) / HorizontalScale());
  const auto designY = static_cast<int32_t>(static_cast<float>(y) / VerticalScale());
  const size_t n = FanTooltipText(TemperatureOfX(designX), DutyOfY(designY), text);
  // The view refers to a local array, so the setter can use the text only during the call.
  if (gSetter != nullptr) gSetter(*tooltip, {text.data(), n});
}

void HideFanTooltip() {
  CElement* tooltip = CDisplay::Instance().tooltip;
  if (tooltip == nullptr) return;
  tooltip->SetX(0);
  tooltip->SetY(0);
  tooltip->SetWidth(0);
  tooltip->SetHeight(0);
  tooltip->SetVisible(false);
  tooltip->SendToBack();
  tooltip->MarkDirty();
}

}  // namespace gui::widgets
