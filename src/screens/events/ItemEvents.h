// The one callback that every widget with an item reports to: a chosen value goes into the
// form engine's cache, a submenu opens its page, Esc goes back, a screen's item runs its own
// callbacks, and keys no widget used reach the global hot keys.
#pragma once

#include <cstdint>

#include "forms/records/SetupControlRecord.h"
#include "screens/model/ItemKinds.h"
#include "screens/model/PageNode.h"

namespace screens {

void OnItemEvent(uint64_t userData, int32_t* eventCode, int32_t* argument);

// What the screens do for the events that concern them.
struct ItemEventScreens {
  void (*goToForm)(uint16_t pageId) = nullptr;             // a submenu's target page
  void (*escapeOnAdvancedMode)() = nullptr;                // Esc in the page area
  void (*rowFocus)(PageItem* row, bool gained) = nullptr;  // a control row gains or loses focus
  void (*refreshTick)() = nullptr;                         // the shown page's timer
  bool (*dispatchHotKey)() = nullptr;                      // a key no widget used
  bool (*modalRunning)() = nullptr;                        // a popup's modal loop runs
  void (*endModal)() = nullptr;
};
void InstallItemEventScreens(const ItemEventScreens& screens);
// The dialog that an activated password question opens.
void InstallPasswordDialogOpener(void (*open)(PageItem& question));

// The value that a chosen option index stands for, at the question's width; false when the
// index names no option.
bool OptionValueAt(const PageItem& item, uint64_t index, uint64_t* value);
// Whether a successful change of this control marks a reset as needed.
bool ChangeNeedsReset(const forms::SETUP_CONTROL_RECORD& control);

}  // namespace screens
