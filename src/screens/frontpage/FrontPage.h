// The front page: the screen setup comes back to when the user leaves its pages. A column of
// large buttons (enter setup, continue booting, the shell, the Boot page, the BBS menu) that
// the user may put in another order by dragging; the order is kept in `FPLayoutOrder` when
// the settings are saved.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/uefi/Base.h"
#include "screens/model/PageNode.h"

namespace screens {

inline constexpr EFI_GUID FP_LAYOUT_ORDER_GUID = {
    0x4DB88A62, 0x6721, 0x47A0, {0x90, 0x82, 0x28, 0x0B, 0x00, 0x32, 0x35, 0x94}};
inline constexpr char16_t FP_LAYOUT_ORDER_NAME[] = u"FPLayoutOrder";

// The buttons are the rows 5 to 9 of the page's table; the stored order names them by row.
inline constexpr uint16_t kFrontPageFirstButtonRow = 5;
inline constexpr size_t kFrontPageButtons = 5;
using FrontPageOrder = std::array<uint16_t, kFrontPageButtons>;

// The order the buttons are shown in for a stored order: its entries that name a button row,
// each once, in their stored places, then the buttons it left out in table order. Entries past
// the buttons' count are not read.
FrontPageOrder ArrangeFrontPageButtons(std::span<const uint16_t> stored);

// Builds the page once; its buttons take the stored order, or the table's without one.
bool BuildFrontPage();
// The front page and the two screens it opens, the Boot page and the BBS menu.
void BuildStartScreens();
// Shows the page and makes it the current screen.
void ShowFrontPage();
// Shows one of the start screens again as the current screen.
void ShowStartScreen(PageNode* page);

// The order of the last drop, when the user moved a button; false when the report does not
// name every button once (the order then stays as it was).
bool TakeFrontPageDrop(std::span<const uint16_t> dropped);
// Writes a dragged order into `FPLayoutOrder` and lets it go; nothing without one.
void SaveFrontPageLayoutOrder();

}  // namespace screens
