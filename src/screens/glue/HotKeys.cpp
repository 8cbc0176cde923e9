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

void (*gOpenSaveReset)() = OpenConfirmSaveReset;

// F10: save the changes and reset, asked first; only on the Advanced Mode.
void OnF10Key() {
  if (Navigation().shownPage == AdvancedModeRoot() && AdvancedModeRoot() != nullptr)
    gOpenSaveReset();
}

void Nothing() {}

constexpr HOT_KEY_ROW kHotKeys[] = {
    {kScanF10, 0, 0, OnF10Key},
    {kScanF11, 0, 0, Nothing},
};

constexpr uint16_t kScanF12 = 0x16;

// The application's key listener for the global keys; it takes no part in the focus.
class CHotKeyListener final : public gui::IKeyListener {
 public:
  bool (*modalRunning)() = nullptr;

  void OnKey(uint64_t) override {
    const KEY_CODE_RECORD& key = gui::CApplication::Instance().keyRecord;
    const bool modal = modalRunning != nullptr && modalRunning();
    if (!modal || key.ScanCode == kScanF12) DispatchHotKey(key);
  }
  void AddFocusTarget(gui::CElement*, bool) override {}
  void FocusFirst() override {}
  void UpdateFocusTargets(gui::CElement**, uint32_t) override {}
  void InsertFocusTargets(gui::CElement*, gui::CElement**, uint32_t) override {}
  void RemoveFocusTargets(gui::CElement*, gui::CElement**, uint32_t) override {}
  void Clear() override {}
  void EnsureFocus() override {}
  void SetFocus(gui::CElement*) override {}
  void KillFocus(gui::CElement*) override {}
  bool FindFocusTarget(int32_t, gui::CElement**) override { return false; }
};
CHotKeyListener gListener;

}  // namespace

void InstallHotKeyListener(bool (*modalRunning)()) {
  gListener.modalRunning = modalRunning;
  auto& listeners = gui::CApplication::Instance().keyListeners;
  for (gui::IKeyListener* listener : listeners)
    if (listener == &gListener) return;
  for (gui::IKeyListener*& slot : listeners) {
    if (slot != nullptr) continue;
    slot = &gListener;
    return;
  }
}

void InstallSaveResetOpener(void (*open)()) {
  gOpenSaveReset = open != nullptr ? open : OpenConfirmSaveReset;
}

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
