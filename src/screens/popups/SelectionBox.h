// The list-selection box: a titled list of entries over Ok and Cancel, run in a modal loop; a
// pick in the list is its only result. It also serves as the file-system picker of the form
// engine's file questions, and stands in for the POST screen's selection dialog while the front
// end runs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/post/PostDialogRecords.h"
#include "platform/uefi/Hii.h"

namespace screens {

// The caption id that marks an entry nobody can choose.
inline constexpr uint16_t kUnchoosableCaption = 1;

// The entries in the order the box shows them: every choosable one in the caller's order, each
// with its index in the caller's array. An entry with the unchoosable caption is marked
// unchoosable in the caller's array (its kind becomes 2).
std::vector<uint16_t> OrderSelection(std::span<POST_SELECTION_ITEM> items);

// INVALID_PARAMETER without items or index; OUT_OF_RESOURCES when memory is short; SUCCESS when
// an entry was picked (*index is its position in `items`); UNSUPPORTED when the box was closed
// without a pick or had nothing to offer. A null handle means the program's own strings; a
// string id of 0xFFFF shows no text.
EFI_STATUS ShowSelectionBox(EFI_HII_HANDLE handle, uint16_t titleId, uint16_t textId,
                            POST_SELECTION_ITEM* items, uint32_t count, uint16_t* index);

}  // namespace screens
