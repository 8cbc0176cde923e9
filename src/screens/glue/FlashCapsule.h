// The firmware-update capsule that the earlier boot phase may have handed over in memory.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Base.h"

namespace screens {

// The capsule GUIDs: an outer wrapper (unless the `FwUpdCapGuid` variable names another) and
// the update image inside it.
inline constexpr EFI_GUID kOuterCapsuleGuid = {
    0xC0924E83, 0x4D8F, 0x50AF, {0xAA, 0xEF, 0xF7, 0x9F, 0xD4, 0xB5, 0x7F, 0x43}};
inline constexpr EFI_GUID kInnerCapsuleGuid = {
    0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};
inline constexpr EFI_GUID kCapsuleGuidVariableVendor = {
    0x8E99C26B, 0x2C18, 0x44CE, {0x9F, 0x89, 0x1D, 0x93, 0x48, 0x57, 0xCE, 0xA2}};
inline constexpr const char16_t* kCapsuleGuidVariable = u"FwUpdCapGuid";

// The update image inside one capsule block: the block itself, or what follows its outer
// header. Empty when the block holds no image of the inner GUID, or when a header or the size
// it states does not fit inside the block.
std::span<const uint8_t> FindImageInCapsuleBlock(std::span<const uint8_t> block,
                                                 const EFI_GUID& outer);

// Walks the capsule blocks of the hand-off list and reports the first update image; the
// outputs stay untouched when there is none.
void FindFlashCapsule(uint64_t* address, uint64_t* length);

}  // namespace screens
