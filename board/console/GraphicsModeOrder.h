// The platform's graphics output lists a 1024 x 600 mode before 1024 x 768, while the setup
// screens take the first mode that is 1024 wide and are drawn for 1024 x 768. The board lists
// the two modes the other way round on every graphics output present.
#pragma once

#include "platform/uefi/Base.h"

// SUCCESS when every graphics output present was looked at (NOT_FOUND when there is none).
EFI_STATUS OrderGraphicsModes();
