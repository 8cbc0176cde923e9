// The loop that runs the text setup screen over the form engine's pages: it builds the screen,
// draws the current page whenever it changed, and hands each key and tick to the page and then
// to the screen, until an exit confirmation ends it.
#pragma once

#include "platform/uefi/Base.h"

// Runs until the screen's exit is requested. The screen is the running one (TextScreen())
// while the loop lasts and is gone afterwards. `afterTurn`, when given, runs after every turn
// with the page shown. The screen opens on `firstPage` when the page list has a page object
// there (a form asked for by its caller), else on FirstTextPage().
inline constexpr uint32_t kFirstTextPage = 0xFFFFFFFF;
EFI_STATUS RunTextScreen(void (*afterTurn)(uint32_t page) = nullptr,
                         uint32_t firstPage = kFirstTextPage);

// The first page the screen shows: the first top-level page with a form set, else the root.
uint32_t FirstTextPage();
