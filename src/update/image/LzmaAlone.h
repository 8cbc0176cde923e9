// LZMA data in the "alone" layout that compressed firmware sections carry: five property bytes,
// the unpacked size as a u64, then the coded stream.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/uefi/Base.h"

namespace update {

inline constexpr size_t kLzmaAloneHeaderSize = 13;

// The unpacked size the header announces, or nothing when the data is too short to hold one.
std::optional<uint64_t> LzmaAloneUnpackedSize(std::span<const uint8_t> data);

// Decodes `data` into exactly `out`: a stream that unpacks to more or fewer bytes, or is damaged,
// gives EFI_VOLUME_CORRUPTED and leaves `out` in an unspecified state.
EFI_STATUS DecodeLzmaAlone(std::span<const uint8_t> data, std::span<uint8_t> out);

}  // namespace update
