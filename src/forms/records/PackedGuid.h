// A GUID as stored inside a packed record. Stored records may begin at any byte offset, and a
// reference to an EFI_GUID there would be misaligned: this type has no alignment of its own and
// is read and written only by copying, so `record.guid == guid` stays safe wherever it lies.
#pragma once

#include <cstring>

#include "platform/uefi/Base.h"

namespace forms {

struct PackedGuid {
  uint8_t bytes[sizeof(EFI_GUID)];

  PackedGuid() = default;
  PackedGuid(const EFI_GUID& guid) { std::memcpy(bytes, &guid, sizeof(bytes)); }
  operator EFI_GUID() const {
    EFI_GUID guid;
    std::memcpy(&guid, bytes, sizeof(guid));
    return guid;
  }
};
static_assert(sizeof(PackedGuid) == 16 && alignof(PackedGuid) == 1);

}  // namespace forms
