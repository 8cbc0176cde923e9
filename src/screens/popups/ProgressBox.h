// The front end's progress box: a title, a message, "Progress: NN%" and a bar over the dimmed
// page. Each call paints it once and returns; the caller goes on with its work between calls.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace screens {

enum PROGRESS_ACTION : uint8_t {
  PROGRESS_OPEN = 1,
  PROGRESS_UPDATE = 2,
  PROGRESS_CLOSE = 3,
};

// NOT_READY before the console output exists; UNSUPPORTED for an update without a context;
// other actions do nothing. Closing shows the page that was shown before.
EFI_STATUS ShowProgressBox(uint8_t action, const char16_t* title, const char16_t* message,
                           const void* reserved, uint32_t percent, const void* context);

}  // namespace screens
