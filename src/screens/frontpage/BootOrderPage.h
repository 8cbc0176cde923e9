// The Boot page of the front page: the boot order as a list that the user reorders by
// dragging. Leaving it asks whether to save; Ok writes `BootOrder` and returns to the front
// page.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/uefi/Base.h"
#include "screens/model/PageNode.h"

namespace screens {

bool BuildBootOrderScreen();
PageNode* BootOrderPageRoot();
// Lists the boot order afresh and shows the page.
void OpenBootOrderPage();
// One entry per number of `BootOrder`, hidden options too. NOT_FOUND when the variable cannot
// be read (the list stays empty), OUT_OF_RESOURCES when an entry cannot be made.
EFI_STATUS BuildBootOrderEntries();

// The order after a drop: the dropped numbers when they are the listed ones, each once, in
// another order; empty otherwise.
std::vector<uint16_t> TakeBootOrderDrop(std::span<const uint16_t> listed,
                                        std::span<const uint16_t> dropped);
// The answer to the page's question: a dragged order is written to `BootOrder` (and the
// settings being edited take it), then the front page shows. Without a dragged order nothing is
// written.
// The order the last drop gave, handed over once (empty without a drop); the Boot page's
// question writes it.
std::vector<uint16_t> TakeBootPageOrder();
// Back to the Boot page, the current screen again (its question was answered Cancel).
void ShowBootOrderPageAgain();

}  // namespace screens
