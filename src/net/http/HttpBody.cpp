#include "net/http/HttpBody.h"

#include <cstring>

namespace net {

bool HttpBody::Grow(size_t needed) {
  if (needed <= capacity_ && buffer_ != nullptr) return true;
  if (needed > kLimit) return false;
  size_t capacity = capacity_ == 0 ? 4096 : capacity_;
  while (capacity < needed) capacity *= 2;
  if (capacity > kLimit) capacity = kLimit;
  auto grown = platform::MakePoolArray<uint8_t>(capacity + 1);
  if (grown == nullptr) return false;
  if (size_ != 0) std::memcpy(grown.get(), buffer_.get(), size_);
  grown.get()[size_] = 0;
  buffer_ = std::move(grown);
  capacity_ = capacity;
  return true;
}

bool HttpBody::Reserve(uint64_t length) {
  if (length > kLimit) return true;  // Append refuses it when the bytes really come
  return Grow(static_cast<size_t>(length));
}

bool HttpBody::Append(std::span<const uint8_t> bytes) {
  if (bytes.size() > kLimit - size_ || !Grow(size_ + bytes.size())) return false;
  if (!bytes.empty()) std::memcpy(buffer_.get() + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  buffer_.get()[size_] = 0;
  return true;
}

uint8_t* HttpBody::Release() {
  size_ = 0;
  capacity_ = 0;
  return buffer_.release();
}

}  // namespace net
