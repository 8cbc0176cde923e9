// The one page switch of the front end and the refresh walks that keep widgets in step with the
// form engine's values and conditions.
#pragma once

#include <cstdint>
#include <string>

#include "forms/records/FormTables.h"
#include "screens/model/PageNode.h"

namespace screens {

// What the front end shows and edits now; one of each.
struct NavigationState {
  PageNode* shownPage = nullptr;
  const PageItem* shownItem = nullptr;
  bool pageChanged = false;
  PageNode* currentFormRoot = nullptr;
  PageNode* currentFormPage = nullptr;
  PageItem* currentItem = nullptr;
  uint16_t currentEnginePage = 0;
  int32_t pageTimer = -1;
  bool pageTimerTaken = false;
  bool fixedPagesNeedRefresh = false;
  // Set while an overlay page is shown and the firmware cursor's window was put away for it.
  bool cursorPutAway = false;
  // A switch asked for while widgets are handling an event, run by the main loop.
  PageNode* deferredPage = nullptr;
  PageItem* deferredFocus = nullptr;
};
NavigationState& Navigation();

// Shows the page (a null page is ignored) and focuses the item's node when one is given.
void ShowPage(PageNode* page, PageItem* focus);
// Shows the page at the main loop's next pass, after the event being handled has finished
// with its widgets; a later request replaces an earlier one. Inside a modal loop, which
// switches no pages, the page is shown at once.
void RequestPageSwitch(PageNode* page, PageItem* focus);
// Pages that lie over the others (dialogs, the front page): the firmware cursor's window goes
// away while one is shown and comes back after it.
void MarkOverlayPage(PageNode* page);
// Applies and clears the pending refresh levels of the subtree.
void RefreshNodeTree(PageNode* node);
// Raises refresh levels after values changed: value widgets rebind, changed texts are shown.
void MarkNodesForRefresh(PageNode* node);
// Detaches the subtree's elements and forgets its widgets; the nodes stay.
void DestroyNodeWidgets(PageNode* node);

// The conditions of one control row, or of every row of a page's item list; prompts are
// rebuilt too when asked.
void RefreshRowConditions(PageNode* row, bool withPrompts);
void RefreshPageConditions(PageNode* node, bool withPrompts);
// After a value of the current form page changed.
void RefreshAfterValueChange();

// Where a page lies in the forms, as its sub-page header shows it: the titles of the pages
// above it down to its own, joined by "\". The path starts at a tab's page, whose parent is the
// root or the page that links the tabs. Empty for the root.
using PageTitleSource = std::u16string (*)(const forms::SETUP_PAGE_RECORD& page);
std::u16string FormPathText(uint16_t pageId, PageTitleSource titleOf);

}  // namespace screens
