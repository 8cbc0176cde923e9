// The MD5 message digest that CHAP answers a challenge with.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace net {

inline constexpr size_t kMd5DigestSize = 16;

std::array<uint8_t, kMd5DigestSize> MD5_Digest(std::span<const uint8_t> input);

}  // namespace net
