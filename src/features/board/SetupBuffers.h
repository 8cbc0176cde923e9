// The board features' window on the engine's setup-variable cache: the live buffer of one
// variable, edited in place, reached through the engine's setup services. Nothing here reaches
// NVRAM before the user saves.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Base.h"

namespace features {

inline constexpr EFI_GUID kBoardSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr const char16_t* kVentoName = u"Vento";
inline constexpr const char16_t* kVentoConfigName = u"VentoConfig";

// The cache buffer of the variable, or an empty span when the services or the variable are
// missing.
std::span<uint8_t> CachedVariable(const char16_t* name, const EFI_GUID& vendor);
// The same, only when it holds at least `minimum` bytes.
std::span<uint8_t> CachedVariableOfSize(const char16_t* name, const EFI_GUID& vendor,
                                        size_t minimum);

}  // namespace features
