// Lumo Mode: the one-screen dashboard, built once per entry into setup and switched to and from
// the Advanced Mode (F7). Its boot priority list reorders the cached `BootOrder` by dragging,
// its tuning panel picks the Lumo System Tuning preset; both reach the settings when the user
// leaves the dashboard or saves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "screens/model/PageNode.h"

namespace screens {

// Lets the Advanced Mode build, show, tick and switch to the dashboard.
void InstallLumoMode();
bool BuildLumoMode();
bool ShowLumoMode();
// Back to the Advanced Mode: the dragged order into the cache, the chosen preset applied.
void LeaveLumoMode();
PageNode* LumoModeRoot();
bool LumoModeIsShown();

// The shown page's timer: new sensor readings, the fan icons and the temperature history.
void OnLumoRefresh();
// The fan panel's graph takes the CPU FAN's curves in force again.
void ShowLumoFanCurve();

// Copies a dragged boot order into the cached `BootOrder` and lets it go, so that a later edit
// of the boot order elsewhere is not overwritten by it.
void SyncLumoBootOrder();

// The new boot order after a drop: the shown entries (`dropped`, in their new order) take the
// places that the shown entries held in `order`; every other slot keeps its value. Numbers
// that are not in `order`, or shown twice, leave it unchanged.
std::vector<uint16_t> ReorderShownEntries(std::span<const uint16_t> order,
                                          std::span<const uint16_t> dropped);

// The tuning preset after a step forward or back, for a processor whose type code and family
// decide which presets it offers.
struct TuningChoice {
  uint8_t count = 4;
  bool skipFirst = false;    // type 3, or family 17h model 08h: no preset 0
  bool withoutLast = false;  // type 2 (or 1 with second value 1): one preset less
};
uint8_t NextTuningPreset(uint8_t chosen, const TuningChoice& choice);
uint8_t PreviousTuningPreset(uint8_t chosen, const TuningChoice& choice);

// Button callbacks of the dashboard's table.
void OnTuningPrevious(PageItem* item);
void OnTuningNext(PageItem* item);
void OnLumoSaveExitButton(PageItem* item);
void OnLumoAdvancedButton(PageItem* item);
void OnSwitchAll(PageItem* item);
// Default(F5): the optimized defaults, asked first.
void OnLumoDefaultButton(PageItem* item);
// The frame's language popup and date and time dialog, as their screens install them.
void OnLumoLanguageButton(PageItem* item);
void OnLumoClock(PageItem* item);
void OnLumoVentoButton(PageItem* item);
// "Search on FAQ": the FAQ note shows while the pointer rests on the button; Enter or a click
// shows it, or puts it away when it is shown.
void OnLumoFaqButton(PageItem* item);

// The settings under the dashboard were replaced (the optimized defaults): a dragged boot order
// and a chosen preset give way to them, and the dashboard shows them when it is on the screen.
void ReloadLumoModeSettings();

// "Boot Menu(F8)" and F8 while the dashboard is shown: the boot menu popup, which the popups
// install.
void InstallLumoBootMenu(void (*open)());
void OnLumoBootMenuButton(PageItem* item);
void OnLumoBootMenuKey();

}  // namespace screens
