// The firmware-update capsule that the earlier boot phase may have handed over in memory.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Flash.h"

namespace update {

// The variable that can name another outer capsule GUID (of FLASH_CAPSULE_VARIABLE_GUID).
inline constexpr const char16_t* kCapsuleGuidVariable = u"FwUpdCapGuid";

// The update image inside one capsule block: the block itself, or what follows its outer
// header. Empty when the block holds no image of the inner GUID, or when a header or the size
// it states does not fit inside the block.
std::span<const uint8_t> FindImageInCapsuleBlock(std::span<const uint8_t> block,
                                                 const EFI_GUID& outer);

// Walks the capsule blocks of the hand-off list and reports the first update image; the
// outputs stay untouched when there is none.
void FindFlashCapsule(uint64_t* address, uint64_t* length);

}  // namespace update
