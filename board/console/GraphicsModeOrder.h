// The platform's graphics output lists a 1024 x 600 mode before 1024 x 768, while the setup
// screens take the first mode that is 1024 wide and are drawn for 1024 x 768. The board lists
// the two modes the other way round on every graphics output present; a test driver can put the
// other one back in front to see the screens scaled.
#pragma once

#include <string_view>

#include "platform/uefi/Base.h"

inline constexpr uint32_t kDesignModeHeight = 768;

// Lists the mode of that height first among the 1024 wide ones on every graphics output present,
// tracing `listed` with the mode it had. SUCCESS when every output was looked at (NOT_FOUND when
// there is none).
EFI_STATUS ListGraphicsModeFirst(uint32_t height, std::string_view listed);
