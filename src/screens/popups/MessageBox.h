// The front end's message box: a title and a text over the dimmed page with "Ok", "Ok" and
// "Cancel", or "Yes" and "No", run in a modal loop; afterwards the page shown before is shown
// again. The update utility, the board tools and the form engine ask their questions with it.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace screens {

enum MESSAGE_BOX_TYPE : uint8_t {
  MESSAGE_BOX_OK = 1,
  MESSAGE_BOX_OK_CANCEL = 2,  // any type other than 1 and 3
  MESSAGE_BOX_YES_NO = 3,
};

// 0 for Ok or Yes, 1 for Cancel, No or Esc.
inline constexpr uint32_t kMessageBoxAccepted = 0;
inline constexpr uint32_t kMessageBoxRefused = 1;

struct MESSAGE_RECORD {
  uint16_t titleId = 0;  // strings of the program's own package; 0: empty
  uint16_t textId = 0;
};

// Shows the record's texts; 1 (refused) without the dialog.
uint32_t RunMessageBox(const MESSAGE_RECORD& record, uint8_t type);

// The texts go into string ids of the program's own package that each service reuses from
// call to call; `result` (may be null) receives RunMessageBox's answer. Null texts are empty.
EFI_STATUS ShowGuiMessageBox(const char16_t* title, const char16_t* text, uint8_t type,
                             uint8_t* result);
EFI_STATUS MessageBoxById(uint16_t titleId, const char16_t* text, uint8_t type, uint8_t* result);
EFI_STATUS MessageBoxByIds(uint16_t titleId, uint16_t textId, uint8_t type, uint8_t* result);

}  // namespace screens
