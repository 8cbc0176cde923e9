// What the form-set parser keeps per HII handle that has a form set. In memory only.
#pragma once

#include "platform/Pool.h"

namespace forms {

struct HII_HANDLE_RECORD {
  // Copy of the handle's first forms package (the one that opens with a form-set opcode); for
  // the last record, the root form set built from the setup data.
  platform::PoolPtr<uint8_t> formsPackage;
  EFI_HII_HANDLE hiiHandle = nullptr;  // null when the package list holds no usable form set
  uint16_t formSetClass = 0;
  uint64_t packageListSize = 0;  // bytes of the exported package list
  bool pagesBuilt = false;       // the pages were taken from the setup data or parsed
  uint16_t formSetSubclass = 0;
};

}  // namespace forms
