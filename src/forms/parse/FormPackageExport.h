// Taking a form set out of the HII database: the handles whose package lists hold one, and the
// engine's own copy of a handle's forms package.
#pragma once

#include <span>
#include <vector>

#include "platform/Pool.h"
#include "platform/uefi/Hii.h"

namespace forms {

struct FormsPackageCopy {
  platform::PoolPtr<uint8_t> bytes;
  uint32_t length = 0;  // the package's own length, header included
  std::span<const uint8_t> span() const { return {bytes.get(), length}; }
};

// The handle's first forms package that opens with a form set, copied; an empty copy when the
// list has none, cannot be exported, or its list or package lengths are zero or run past what
// was exported (then nothing of the list is trusted). `listSize` gets the exported size, 0 when
// there is no copy.
FormsPackageCopy ExportFormPackage(EFI_HII_HANDLE handle, uint64_t& listSize);

// Every package list of the database, in the order it lists them. Empty without a database.
std::vector<EFI_HII_HANDLE> ListHiiHandles();

}  // namespace forms
