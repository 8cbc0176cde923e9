#include "screens/glue/HotKeys.h"

#include "engine/support/ShiftState.h"
#include "gui/runtime/Application.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

constexpr uint16_t kScanF10 = 0x14;
constexpr uint16_t kScanF11 = 0x15;

// F10: save the changes and reset, asked first; only on the Advanced Mode.
void OnF10Key() {
  if (Navigation().shownPage == AdvancedModeRoot() && AdvancedModeRoot() != nullptr)
    OpenConfirmSaveReset();
}

void Nothing() {}

constexpr HOT_KEY_ROW kHotKeys[] = {
    {kScanF10, 0, 0, OnF10Key},
    {kScanF11, 0, 0, Nothing},
};

}  // namespace

bool DispatchHotKey(const KEY_CODE_RECORD& key) {
  for (const HOT_KEY_ROW& row : kHotKeys) {
    if (key.ScanCode == row.scanCode && key.UnicodeChar == row.character &&
        MatchShiftState(key.KeyShiftState, row.shiftState))
      row.handler();
  }
  return false;
}

bool DispatchGlobalHotKey() { return DispatchHotKey(gui::CApplication::Instance().keyRecord); }

}  // namespace screens
