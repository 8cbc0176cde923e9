/*
 * Answers presses and pointer hovers on the frame's buttons, mostly by calling openers that other
 * screens have installed, some in the table kept here and some in the mode screens' table. One
 * hover handler serves several buttons and tells them apart by the string id of their caption. The
 * FAQ note has no flag of its own here: hovering and pressing both work on the visibility of its
 * element.
 */
#include "screens/advanced/FrameButtons.h"

#include "LumoStrings.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/AdvancedModeScreen.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/advanced/ModeScreens.h"
#include "screens/model/DesignScale.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/widgets/ButtonTooltip.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

constexpr uint16_t kFavoriteFormId = 10003;
constexpr uint32_t kPointerEntered = 0;

FrameButtonScreens gScreens;

// Gives 0 when the item or its layout data is missing; the value is cut to 16 bits to compare with
// string ids.
uint16_t CaptionOf(const PageItem* item) {
  const LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
  return data != nullptr ? static_cast<uint16_t>(data->value) : 0;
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
  // The root is marked, not just the note, so that what the note covered is drawn again when it
  // goes.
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
  HideButtonTooltip();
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

void OnVentoButton(PageItem* item) {
  // A press passes null where a hover passes a pointer to its value, which lets the opener tell
  // the two apart.
  if (auto open = InstalledModeScreens().openVento) open(item, nullptr);
}

void OnHotKeysButton(PageItem*) {
  HideButtonTooltip();
  OpenGeneralHelp();
}

void OnLastModifiedButton(PageItem*) {
  if (gScreens.lastModified != nullptr) gScreens.lastModified();
}

void OnLumoModeButtonRow(PageItem*) {
  if (auto switchMode = InstalledModeScreens().switchMode) switchMode();
}

void OnClock(PageItem*) {
  if (gScreens.dateTime != nullptr) gScreens.dateTime();
}

// With the pointer, entering has already shown the note, so the first click puts it away; with
// Enter and the note hidden, the first press shows it.
void OnFaqButton(PageItem*) { ShowFaqNote(!FaqNoteShown()); }

void OnFrameButtonHover(PageItem* item, void* argument) {
  // A null argument counts as leaving, just as 1 does; only a value of 0 goes on to show anything.
  const bool entered =
      argument != nullptr && *static_cast<const uint32_t*>(argument) == kPointerEntered;
  if (!entered) {
    HideButtonTooltip();
    // Only leaving the FAQ button hides the note, so one opened with Enter outlasts the pointer's
    // passing over other buttons.
    if (CaptionOf(item) == strings::STR_FRAME_FAQ) ShowFaqNote(false);
    return;
  }
  // The pointer still resting on a button whose popup now covers the frame shows no tip.
  const PageNode* shown = Navigation().shownPage;
  auto lumoRoot = InstalledModeScreens().lumoModeRoot;
  // Leaving is handled before this test, so a tip still goes when a popup has become the shown
  // page.
  if (shown != AdvancedModeRoot() && (lumoRoot == nullptr || shown != lumoRoot())) return;
  switch (CaptionOf(item)) {
    case strings::STR_FRAME_HOT_KEYS:
      ShowButtonTooltip(item, strings::STR_FRAME_HOT_KEYS_TIP, /*mustFit*/ false);
      return;
    case strings::STR_LANGUAGE_NAME:
      ShowButtonTooltip(item, strings::STR_FRAME_LANGUAGE_TIP, /*mustFit*/ true);
      return;
    case strings::STR_FRAME_VENTO:
      if (auto open = InstalledModeScreens().openVento)
        open(item, static_cast<const uint32_t*>(argument));
      return;
    case strings::STR_FRAME_FAVORITE:
      ShowButtonTooltip(item, strings::STR_FRAME_FAVORITE_TIP, /*mustFit*/ true);
      return;
    case strings::STR_FRAME_FAQ:
      ShowFaqNote(true);
      return;
    default:
      return;
  }
}

}  // namespace screens
