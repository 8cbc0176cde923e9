// The control of an ORDERED_LIST question: every entry on its own row in the stored order. Enter
// opens a list in which '+' and '-' (or a drag with the pointer) move the highlighted entry;
// closing the list stores the new order.
#pragma once

#include "tui/controls/TuiOptionSelector.h"

// Adds nothing to the option selector: its options are kept in display order.
struct TUI_ORDERED_LIST {
  TUI_OPTION_SELECTOR selector;
};

extern const TUI_OPTION_SELECTOR_METHODS TUI_ORDERED_LIST_METHODS_TABLE;

EFI_STATUS TuiOrderedListCreate(TUI_OBJECT** object);

// Puts the options into the stored order: stored element p (read up to the question's maximum
// containers) takes the first matching option at or after p; the others keep their order.
void SortOptionsByStoredOrder(TUI_OPTION_SELECTOR* list);
// Swaps the selected entry with its neighbour above (up) or below; NOT_FOUND at either end.
EFI_STATUS MoveOrderItem(TUI_OPTION_SELECTOR* list, bool up);
// Stores the options' values in display order, and asks an interactive question's driver.
void CommitOrder(TUI_OPTION_SELECTOR* list);
