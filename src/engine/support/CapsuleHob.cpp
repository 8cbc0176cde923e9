#include "engine/support/CapsuleHob.h"

#include "platform/uefi/Hob.h"

EFI_STATUS FindNextCapsuleHob(void* /*unused*/, void** hob) {
  if (hob == nullptr || *hob == nullptr) return EFI_INVALID_PARAMETER;
  const auto* block = static_cast<const uint8_t*>(*hob);
  for (;;) {
    const auto* header = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(block);
    // A block shorter than its header would never move the walk on: treat it as the end.
    if (header->HobType == EFI_HOB_TYPE_END_OF_HOB_LIST ||
        header->HobLength < sizeof(EFI_HOB_GENERIC_HEADER))
      return EFI_NOT_FOUND;
    block += header->HobLength;
    if (reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(block)->HobType ==
        EFI_HOB_TYPE_UEFI_CAPSULE) {
      *hob = const_cast<uint8_t*>(block);
      return EFI_SUCCESS;
    }
  }
}
