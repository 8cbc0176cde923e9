// The response body as it arrives: one pool buffer that doubles when a segment does not fit,
// so a body of n bytes costs O(n) copies, and that always keeps one byte past the data for the
// NUL that lets the index be read as text.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Pool.h"

namespace net {

class HttpBody {
 public:
  // False when the body would pass `limit` bytes or the pool has no room: the bytes so far stay.
  bool Append(std::span<const uint8_t> bytes);
  // Reserves room for a body of announced length up front, when that is within the limit.
  bool Reserve(uint64_t length);

  const uint8_t* data() const { return buffer_.get(); }
  size_t size() const { return size_; }
  // Hands the NUL-terminated buffer to the caller (null when no room was ever taken).
  uint8_t* Release();

  // The largest body the client keeps in memory: more than any firmware archive.
  static constexpr size_t kLimit = size_t{256} << 20;

 private:
  bool Grow(size_t needed);

  platform::PoolPtr<uint8_t> buffer_;
  size_t size_ = 0;
  size_t capacity_ = 0;  // the NUL's byte not included
};

}  // namespace net
