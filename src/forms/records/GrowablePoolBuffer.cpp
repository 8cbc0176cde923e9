#include "forms/records/GrowablePoolBuffer.h"

#include <algorithm>
#include <cstring>

namespace forms {

EFI_STATUS GrowablePoolBuffer::Reserve(size_t total) {
  if (total <= capacity_) return EFI_SUCCESS;
  size_t capacity = capacity_ == 0 ? steps_.firstBlock : capacity_;
  if (total > capacity) {
    size_t steps = (total - capacity + steps_.step - 1) / steps_.step;
    // A buffer that grows again grows by half its size at least, so that appending record after
    // record copies every byte a bounded number of times.
    if (capacity_ != 0) steps = std::max(steps, (capacity / 2 + steps_.step - 1) / steps_.step);
    if (steps > (SIZE_MAX - capacity) / steps_.step) return EFI_OUT_OF_RESOURCES;
    capacity += steps * steps_.step;
  }
  auto grown = platform::MakePoolArray<uint8_t>(capacity);
  if (!grown) return EFI_OUT_OF_RESOURCES;
  if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
  data_ = std::move(grown);
  capacity_ = capacity;
  return EFI_SUCCESS;
}

EFI_STATUS GrowablePoolBuffer::Extend(size_t length, size_t& offset) {
  if (length > SIZE_MAX - size_) return EFI_OUT_OF_RESOURCES;
  EFI_STATUS status = Reserve(size_ + length);
  if (EFI_ERROR(status)) return status;
  offset = size_;
  if (length != 0) std::memset(data_.get() + size_, 0, length);
  size_ += length;
  return EFI_SUCCESS;
}

platform::PoolPtr<uint8_t> GrowablePoolBuffer::Release() {
  size_ = 0;
  capacity_ = 0;
  return std::move(data_);
}

}  // namespace forms
