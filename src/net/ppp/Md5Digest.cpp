#include "net/ppp/Md5Digest.h"

#include <bearssl_hash.h>

namespace net {

std::array<uint8_t, kMd5DigestSize> MD5_Digest(std::span<const uint8_t> input) {
  br_md5_context context;
  br_md5_init(&context);
  br_md5_update(&context, input.data(), input.size());
  std::array<uint8_t, kMd5DigestSize> digest{};
  br_md5_out(&context, digest.data());
  return digest;
}

}  // namespace net
