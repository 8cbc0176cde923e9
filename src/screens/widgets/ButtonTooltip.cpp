/*
 * Moves the display's single shared tooltip from button to button instead of making one for each.
 * Showing finds the element of the item's node on the shown page, works out a place in scaled
 * design units, then sets text and visibility. Hiding changes only the stacking order, so the
 * element stays visible behind the rest until it is raised again.
 */
#include "screens/widgets/ButtonTooltip.h"

#include "engine/support/HiiString.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/Tooltip.h"
#include "platform/Pool.h"
#include "screens/model/DesignScale.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

// The tooltip's box and its place below its button, on the 1024 x 768 design.
constexpr int32_t kTipWidth = 115;
constexpr int32_t kTipHeight = 25;
constexpr int32_t kTipBelowButton = 4;
constexpr int32_t kTipRightMargin = 125;

// Truncates: a design height of 25 at a factor of 1.25 is 31.25, so 31 pixels.
int32_t Scaled(int32_t design, bool horizontal) {
  const float scale = horizontal ? Geometry().horizontal : Geometry().vertical;
  return static_cast<int32_t>(static_cast<float>(design) * scale);
}

// The button, not the pointer sprite, is the anchor: the sprite is drawn where the pointer was,
// which after a jump of the pointer is somewhere else.
bool PlaceTooltip(gui::CElement& tip, const gui::CElement& button, bool mustFit) {
  const gui::CElement* content = gui::CDisplay::Instance().Root();
  if (content == nullptr) return false;
  int32_t x = button.GetAbsoluteX();
  const int32_t y = button.GetAbsoluteY() + button.GetHeight() + Scaled(kTipBelowButton, false);
  const bool fitsRight = x + Scaled(kTipWidth, true) < content->GetWidth();
  const bool fitsBelow = y + Scaled(kTipHeight, false) < content->GetHeight();
  if (mustFit && (!fitsRight || !fitsBelow)) return false;
  // At width 1024 and factor 1, a button at 920 would end the box at 1035, so x becomes 1024 - 125
  // = 899 and the box ends at 1014.
  if (!fitsRight || !fitsBelow) x = content->GetWidth() - Scaled(kTipRightMargin, true);
  tip.SetX(x);
  tip.SetY(y);
  tip.SetWidth(Scaled(kTipWidth, true));
  tip.SetHeight(Scaled(kTipHeight, false));
  return true;
}

}  // namespace

void ShowButtonTooltip(const PageItem* item, uint16_t textId, bool mustFit) {
  gui::CElement* tip = gui::CDisplay::Instance().tooltip;
  if (tip == nullptr) return;
  const gui::CElement* button = NodeElement(FindNodeByItem(item, Navigation().shownPage));
  if (button != nullptr && PlaceTooltip(*tip, *button, mustFit)) {
    platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), textId, nullptr));
    // The cast is unchecked, so a controller on this element has to be a CTooltip. Without one the
    // text is skipped and the box still shows.
    if (auto* tooltip = static_cast<gui::CTooltip*>(tip->GetController()))
      tooltip->SetText(text ? std::u16string_view(text.get()) : std::u16string_view());
    tip->SetVisible(true);
  }
  tip->BringToFront();
}

void HideButtonTooltip() {
  gui::CElement* tip = gui::CDisplay::Instance().tooltip;
  if (tip == nullptr) return;
  tip->SendToBack();
  tip->MarkDirty();
}

}  // namespace screens
