/*
 * Keeps one table of functions that the mode screens fill in over one or more installs and that
 * callers read back by reference, so a later install shows through a reference already held.
 */
#include "screens/advanced/ModeScreens.h"

namespace screens {
namespace {
ModeScreens gModeScreens;

template <typename T>
void Keep(T& field, T given) {
  // A function once installed can be replaced through here but not set back to null.
  if (given != nullptr) field = given;
}
}  // namespace

void InstallModeScreens(const ModeScreens& screens) {
  Keep(gModeScreens.buildLumoMode, screens.buildLumoMode);
  Keep(gModeScreens.showFirstScreen, screens.showFirstScreen);
  Keep(gModeScreens.lumoTick, screens.lumoTick);
  Keep(gModeScreens.lumoModeRoot, screens.lumoModeRoot);
  Keep(gModeScreens.lumoModeShown, screens.lumoModeShown);
  Keep(gModeScreens.lumoFanCurve, screens.lumoFanCurve);
  Keep(gModeScreens.switchMode, screens.switchMode);
  Keep(gModeScreens.reloadLumoSettings, screens.reloadLumoSettings);
  Keep(gModeScreens.openVento, screens.openVento);
}

const ModeScreens& InstalledModeScreens() { return gModeScreens; }

}  // namespace screens
