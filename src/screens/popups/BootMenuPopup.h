// "Boot Menu": the boot-now entries that can be booted; a choice boots it at once, and when the
// booted program returns the screen comes back as it was.
#pragma once

#include <cstdint>
#include <span>

#include "screens/model/PageNode.h"

namespace screens {

// The list, or "The system cannot find any bootable devices." when there is no entry.
void OpenBootMenuPopup();
inline void ShowBootMenuPopup() { OpenBootMenuPopup(); }

// The entry shown at list position `position` when the entries marked (non-zero) in `disabled` are
// left out; `disabled.size()` when the position names none.
uint16_t BootEntryAtPosition(std::span<const uint8_t> disabled, uint16_t position);

}  // namespace screens
