#include "screens/events/SubmenuAction.h"

#include "engine/graphics/GraphicsModes.h"
#include "forms/cache/ConditionSource.h"
#include "forms/special/SpecialActions.h"
#include "forms/special/SpecialControls.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

// List kinds whose rows open a page of their own rather than run something.
bool OpensPage(uint32_t listKind) {
  switch (listKind) {
    case forms::SPECIAL_LIST_BOOT_NOW:
    case forms::SPECIAL_LIST_ACTIONS:
    case forms::SPECIAL_LIST_DRIVER_NOTICE:
    case forms::SPECIAL_LIST_LEGACY_GROUPS:
    case forms::SPECIAL_LIST_DRIVE_SECURITY:
    case forms::SPECIAL_LIST_HEALTH_DRIVERS:
    case forms::SPECIAL_LIST_HEALTH_CONTROLLERS:
      return false;
    default:
      return true;
  }
}

// A boot or a driver's screen may have changed the mode and drawn over the frame buffer.
class GraphicsKeeper {
 public:
  GraphicsKeeper() {
    if (EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = CurrentGraphicsOutput())
      kept_ = !EFI_ERROR(GetGraphicsResolution(gop, &width_, &height_));
  }
  ~GraphicsKeeper() {
    if (kept_) SetGraphicsModeNearest(width_, height_);
    NavigationState& nav = Navigation();
    if (nav.currentFormRoot == nullptr) return;
    MarkNodesForRefresh(nav.currentFormRoot);
    RefreshNodeTree(nav.currentFormRoot);
    ShowPage(nav.currentFormRoot, nav.currentItem);
    if (gui::CElement* root = gui::CDisplay::Instance().Root())
      gui::CDisplay::Instance().Invalidate(root);
  }

 private:
  bool kept_ = false;
  uint64_t width_ = 0;
  uint64_t height_ = 0;
};

}  // namespace

bool OnSubmenuAction(forms::SETUP_CONTROL_RECORD& control) {
  const uint16_t entry = forms::GetConditionQuestionId(control);
  if (entry == forms::kNoConditionValue) return false;
  const forms::SETUP_VARIABLE_RECORD* store = forms::FindSpecialStore(control);
  if (store == nullptr) return false;
  const bool list = (store->flags & forms::SPECIAL_STORE_LIST) != 0;
  if (list && store->varStoreId == forms::SPECIAL_LIST_ACTIONS) {
    // The action's handler opens its own question; an action without one does nothing.
    forms::RunSpecialAction(static_cast<uint8_t>(entry));
    return true;
  }
  const bool boots =
      (store->flags & (forms::SPECIAL_STORE_FIRMWARE_FILE | forms::SPECIAL_STORE_FILE_PATHS)) != 0;
  if (!boots && (!list || OpensPage(store->varStoreId))) return false;
  // The engine's special-control run knows the boot block, the pending reset and the warning
  // after a refused start; the screen is put back afterwards.
  GraphicsKeeper keeper;
  return forms::RunSpecialControlAction(control);
}

}  // namespace screens
