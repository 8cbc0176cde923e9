#include "screens/glue/HotKeys.h"

#include "engine/support/ShiftState.h"
#include "gui/runtime/Application.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/lumo/LumoMode.h"
#include "screens/lumo/ModeSwitch.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

constexpr uint16_t kScanF1 = 0x0B;
constexpr uint16_t kScanF2 = 0x0C;
constexpr uint16_t kScanF5 = 0x0F;
constexpr uint16_t kScanF7 = 0x11;
constexpr uint16_t kScanF8 = 0x12;
constexpr uint16_t kScanF10 = 0x14;
constexpr uint16_t kScanF11 = 0x15;

void (*gOpenSaveReset)() = OpenConfirmSaveReset;

// F10: save the changes and reset, asked first; on the Advanced Mode and on Lumo Mode, whose
// dragged boot order and tuning preset are taken into the settings first.
void OnF10Key() {
  if (LumoModeIsShown()) {
    OnLumoSaveExitButton(nullptr);
    return;
  }
  if (Navigation().shownPage == AdvancedModeRoot() && AdvancedModeRoot() != nullptr)
    gOpenSaveReset();
}

void Nothing() {}

// The Advanced Mode's question keys: help, previous values and the optimized defaults.
bool OnAdvancedMode() {
  return AdvancedModeRoot() != nullptr && Navigation().shownPage == AdvancedModeRoot();
}
void OnF2Key() {
  if (OnAdvancedMode()) OpenConfirmLoadPrevious();
}
void OnF5Key() {
  if (OnAdvancedMode() || LumoModeIsShown()) OpenConfirmLoadDefaults();
}

constexpr HOT_KEY_ROW kHotKeys[] = {
    {kScanF10, 0, 0, OnF10Key},         {kScanF11, 0, 0, Nothing}, {kScanF1, 0, 0, OpenGeneralHelp},
    {kScanF2, 0, 0, OnF2Key},           {kScanF5, 0, 0, OnF5Key},  {kScanF7, 0, 0, SwitchSetupMode},
    {kScanF8, 0, 0, OnLumoBootMenuKey},
};

constexpr uint16_t kScanF12 = 0x16;

// The rows the tools register at start-up.
constexpr size_t kRegisteredKeys = 8;
HOT_KEY_ROW gRegistered[kRegisteredKeys] = {};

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

void OpenSaveResetQuestion() { gOpenSaveReset(); }

void SetHotKeyHandler(uint16_t scanCode, void (*handler)()) {
  for (HOT_KEY_ROW& row : gRegistered) {
    if (row.handler != nullptr && row.scanCode != scanCode) continue;
    row = {scanCode, 0, 0, handler};
    return;
  }
}

bool DispatchHotKey(const KEY_CODE_RECORD& key) {
  auto matches = [&key](const HOT_KEY_ROW& row) {
    return row.handler != nullptr && key.ScanCode == row.scanCode &&
           key.UnicodeChar == row.character && MatchShiftState(key.KeyShiftState, row.shiftState);
  };
  for (const HOT_KEY_ROW& row : kHotKeys)
    if (matches(row)) row.handler();
  for (const HOT_KEY_ROW& row : gRegistered)
    if (matches(row)) row.handler();
  return false;
}

bool DispatchGlobalHotKey() { return DispatchHotKey(gui::CApplication::Instance().keyRecord); }

}  // namespace screens
