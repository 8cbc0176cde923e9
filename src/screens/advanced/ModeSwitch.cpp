/*
 * Moves between the two modes and remembers the current item on the way out of the Advanced Mode,
 * so that the way back can return to it. Without both a show function and a root for the Lumo
 * Mode, nothing here switches to it.
 */
#include "screens/advanced/ModeSwitch.h"

#include "engine/post/BoardSetupVariables.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

constexpr size_t kSetupStartInLumoMode = 436;

LumoModeScreen gLumo;
PageItem* gAdvancedItem = nullptr;

PageNode* LumoRoot() { return gLumo.root != nullptr ? gLumo.root() : nullptr; }

}  // namespace

void InstallLumoModeScreen(const LumoModeScreen& screen) { gLumo = screen; }

bool StartsInLumoMode() {
  if (gLumo.show == nullptr || LumoRoot() == nullptr) return false;
  // A read that yields no value counts as 0, so the answer is then false.
  return ReadVariableByte(kSetupVariableName, SETUP_VARIABLE_GUID, kSetupStartInLumoMode)
             .value_or(0) != 0;
}

void OnLumoModeButton() {
  if (gLumo.show == nullptr || LumoRoot() == nullptr) return;
  // Taken before show(), which may change the current item.
  gAdvancedItem = Navigation().currentItem;
  gLumo.show();
}

void ShowAdvancedModeAgain() {
  PageNode* root = AdvancedModeRoot();
  if (root == nullptr) return;
  NavigationState& nav = Navigation();
  nav.currentFormRoot = root;
  // With nothing remembered yet, the current item stays as it is.
  if (gAdvancedItem != nullptr) nav.currentItem = gAdvancedItem;
  ShowPage(root, nav.currentItem);
}

void OnModeSwitchKey() {
  const PageNode* shown = Navigation().shownPage;
  if (shown == nullptr) return;
  if (shown == AdvancedModeRoot()) {
    OnLumoModeButton();
    return;
  }
  if (shown == LumoRoot()) ShowAdvancedModeAgain();
}

}  // namespace screens
