// A pool buffer that grows in whole steps after its first block, by half its size at least, so
// that filling it record by record costs time in proportion to its size. Each growth copies the
// contents into a new pool buffer and frees the old one; a growth that the pool cannot give
// leaves the buffer exactly as it was.
#pragma once

#include <span>

#include "platform/Pool.h"

namespace forms {

struct GrowthSteps {
  size_t firstBlock;  // the capacity of the first buffer
  size_t step;        // what each later buffer adds
};

class GrowablePoolBuffer {
 public:
  explicit GrowablePoolBuffer(GrowthSteps steps) : steps_(steps) {}

  // Makes room for `total` bytes in all, in as many whole steps as that takes (and as half the
  // capacity takes, once the buffer exists). OUT_OF_RESOURCES when the pool cannot give them.
  EFI_STATUS Reserve(size_t total);
  // Adds `length` zero bytes at the end and gives their offset, for the caller to fill.
  EFI_STATUS Extend(size_t length, size_t& offset);

  std::span<uint8_t> bytes() { return {data_.get(), size_}; }
  std::span<const uint8_t> bytes() const { return {data_.get(), size_}; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

  // Hands the buffer over and starts again empty.
  platform::PoolPtr<uint8_t> Release();

 private:
  GrowthSteps steps_;
  platform::PoolPtr<uint8_t> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace forms
