// The one way to read bytes that came from outside: bounds-checked, little-endian, no alignment
// assumed. A read past the end gives nothing instead of reading it.
#pragma once

#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

#include "platform/uefi/Base.h"

namespace platform {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  ByteReader(const void* data, size_t size)
      : bytes_(static_cast<const uint8_t*>(data), data == nullptr ? 0 : size) {}

  size_t size() const { return bytes_.size(); }
  std::span<const uint8_t> bytes() const { return bytes_; }

  bool Contains(size_t offset, size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }

  // A trivially copyable value (an integer, a GUID or a packed stored record) at `offset`.
  template <typename T>
  std::optional<T> Read(size_t offset) const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!Contains(offset, sizeof(T))) return std::nullopt;
    T value;
    std::memcpy(&value, bytes_.data() + offset, sizeof(T));
    return value;
  }

  std::optional<std::span<const uint8_t>> Slice(size_t offset, size_t length) const {
    if (!Contains(offset, length)) return std::nullopt;
    return bytes_.subspan(offset, length);
  }

  // A reader over [offset, offset + length), or nothing when that leaves the bytes.
  std::optional<ByteReader> Sub(size_t offset, size_t length) const {
    auto slice = Slice(offset, length);
    if (!slice) return std::nullopt;
    return ByteReader(*slice);
  }

  // A reader over [offset, end).
  std::optional<ByteReader> From(size_t offset) const {
    if (offset > bytes_.size()) return std::nullopt;
    return ByteReader(bytes_.subspan(offset));
  }

  // Little-endian integers of 3 bytes, as firmware-volume sizes are stored.
  std::optional<uint32_t> ReadU24(size_t offset) const {
    auto s = Slice(offset, 3);
    if (!s) return std::nullopt;
    return (*s)[0] | ((*s)[1] << 8) | (static_cast<uint32_t>((*s)[2]) << 16);
  }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace platform
