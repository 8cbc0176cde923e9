#include "screens/advanced/FrameButtons.h"

#include "LumoStrings.h"
#include "engine/support/HiiString.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/elements/Tooltip.h"
#include "platform/Pool.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/AdvancedModeScreen.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/lumo/LumoMode.h"
#include "screens/lumo/ModeSwitch.h"
#include "screens/model/DesignScale.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/vento/VentoControlPage.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

constexpr uint16_t kFavoriteFormId = 10003;
// The tooltip's box and its place below its button, on the 1024 x 768 design.
constexpr int32_t kTipWidth = 115;
constexpr int32_t kTipHeight = 25;
constexpr int32_t kTipBelowButton = 4;
constexpr int32_t kTipRightMargin = 125;
constexpr uint32_t kPointerEntered = 0;

FrameButtonScreens gScreens;

uint16_t CaptionOf(const PageItem* item) {
  const LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
  return data != nullptr ? static_cast<uint16_t>(data->value) : 0;
}

int32_t Scaled(int32_t design, bool horizontal) {
  const float scale = horizontal ? Geometry().horizontal : Geometry().vertical;
  return static_cast<int32_t>(static_cast<float>(design) * scale);
}

// Where the tooltip goes: below its button, moved left near the right edge; false when it would
// leave the content area and `mustFit` is set. The button, not the pointer sprite, is the anchor:
// the sprite is drawn where the pointer was, which after a jump of the pointer is somewhere else.
bool PlaceTooltip(gui::CElement& tip, const gui::CElement& button, bool mustFit) {
  const gui::CElement* content = gui::CDisplay::Instance().Root();
  if (content == nullptr) return false;
  int32_t x = button.GetAbsoluteX();
  const int32_t y = button.GetAbsoluteY() + button.GetHeight() + Scaled(kTipBelowButton, false);
  const bool fitsRight = x + Scaled(kTipWidth, true) < content->GetWidth();
  const bool fitsBelow = y + Scaled(kTipHeight, false) < content->GetHeight();
  if (mustFit && (!fitsRight || !fitsBelow)) return false;
  if (!fitsRight || !fitsBelow) x = content->GetWidth() - Scaled(kTipRightMargin, true);
  tip.SetX(x);
  tip.SetY(y);
  tip.SetWidth(Scaled(kTipWidth, true));
  tip.SetHeight(Scaled(kTipHeight, false));
  return true;
}

void ShowTooltip(const PageItem* button, uint16_t textId, bool mustFit) {
  gui::CElement* tip = gui::CDisplay::Instance().tooltip;
  if (tip == nullptr) return;
  const gui::CElement* anchor = NodeElement(FindNodeByItem(button, Navigation().shownPage));
  if (anchor != nullptr && PlaceTooltip(*tip, *anchor, mustFit)) {
    platform::PoolPtr<char16_t> text(HiiGetString(OwnHiiHandle(), textId, nullptr));
    if (auto* tooltip = static_cast<gui::CTooltip*>(tip->GetController()))
      tooltip->SetText(text ? std::u16string_view(text.get()) : std::u16string_view());
    tip->SetVisible(true);
  }
  tip->BringToFront();
}

void HideTooltip() {
  gui::CElement* tip = gui::CDisplay::Instance().tooltip;
  if (tip == nullptr) return;
  tip->SendToBack();
  tip->MarkDirty();
}

gui::CElement* FaqNote() {
  PageNode* root = AdvancedModeRoot();
  return root != nullptr ? NodeElement(FindNodeByKey(root, KEY_FAQ_NOTE)) : nullptr;
}

bool FaqNoteShown() {
  const gui::CElement* note = FaqNote();
  return note != nullptr && note->GetVisible();
}

void ShowFaqNote(bool shown) {
  gui::CElement* note = FaqNote();
  if (note == nullptr) return;
  note->SetVisible(shown);
  if (shown) note->BringToFront();
  if (gui::CElement* root = NodeElement(AdvancedModeRoot())) root->MarkDirty();
}

}  // namespace

void ResetFaqNote() {
  gui::CElement* note = FaqNote();
  if (note == nullptr) return;
  // The note only tells; the pointer passes through it to the rows below.
  note->SetReceivesPointer(false);
  ShowFaqNote(false);
}

void InstallFrameButtonScreens(const FrameButtonScreens& screens) {
  auto take = [](auto& installed, auto opener) {
    if (opener != nullptr) installed = opener;
  };
  take(gScreens.languagePopup, screens.languagePopup);
  take(gScreens.favorites, screens.favorites);
  take(gScreens.lastModified, screens.lastModified);
  take(gScreens.dateTime, screens.dateTime);
}

void OnLanguageButton(PageItem* item) {
  HideTooltip();
  if (gScreens.languagePopup != nullptr) gScreens.languagePopup(item);
}

void OnFavoriteButton(PageItem*) {
  if (gScreens.favorites != nullptr) {
    gScreens.favorites();
    return;
  }
  // Without the favourites' own opener, their tab's page.
  FocusTabOfForm(kFavoriteFormId);
}

void OnVentoButton(PageItem* item) { OpenVentoControlPage(item, nullptr); }

void OnHotKeysButton(PageItem*) {
  HideTooltip();
  OpenGeneralHelp();
}

void OnLastModifiedButton(PageItem*) {
  if (gScreens.lastModified != nullptr) gScreens.lastModified();
}

void OnLumoModeButtonRow(PageItem*) { SwitchSetupMode(); }

void OnClock(PageItem*) {
  if (gScreens.dateTime != nullptr) gScreens.dateTime();
}

void OnFaqButton(PageItem*) { ShowFaqNote(!FaqNoteShown()); }

void OnFrameButtonHover(PageItem* item, void* argument) {
  const bool entered =
      argument != nullptr && *static_cast<const uint32_t*>(argument) == kPointerEntered;
  if (!entered) {
    HideTooltip();
    if (CaptionOf(item) == strings::STR_FRAME_FAQ) ShowFaqNote(false);
    return;
  }
  // The pointer still resting on a button whose popup now covers the frame shows no tip.
  const PageNode* shown = Navigation().shownPage;
  if (shown != AdvancedModeRoot() && shown != LumoModeRoot()) return;
  switch (CaptionOf(item)) {
    case strings::STR_FRAME_HOT_KEYS:
      ShowTooltip(item, strings::STR_FRAME_HOT_KEYS_TIP, /*mustFit*/ false);
      return;
    case strings::STR_LANGUAGE_NAME:
      ShowTooltip(item, strings::STR_FRAME_LANGUAGE_TIP, /*mustFit*/ true);
      return;
    case strings::STR_FRAME_VENTO:
      OpenVentoControlPage(item, static_cast<const uint32_t*>(argument));
      return;
    case strings::STR_FRAME_FAVORITE:
      ShowTooltip(item, strings::STR_FRAME_FAVORITE_TIP, /*mustFit*/ true);
      return;
    case strings::STR_FRAME_FAQ:
      ShowFaqNote(true);
      return;
    default:
      return;
  }
}

}  // namespace screens
