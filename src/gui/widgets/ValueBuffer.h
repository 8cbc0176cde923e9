// An owned value or text of a widget: zero-filled pool bytes with their size, so that nothing
// that writes a value can run past it. Empty when an allocation failed.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Pool.h"

namespace gui::widgets {

class ValueBuffer {
 public:
  ValueBuffer() = default;

  // Zeroed bytes; empty when the pool is short.
  static ValueBuffer Allocate(size_t size);
  // The text and its terminator; an empty text still gives a buffer with the terminator.
  static ValueBuffer FromText(std::u16string_view text);
  // A copy of the bytes.
  static ValueBuffer FromBytes(const void* bytes, size_t size);

  explicit operator bool() const { return bytes_ != nullptr; }
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

  // The buffer as terminated UTF-16 text: its characters up to the first terminator or the end
  // of the buffer, whichever comes first; empty for no buffer.
  std::u16string_view Text() const;
  // Null for no buffer; otherwise a terminated text when the buffer holds a terminator.
  const char16_t* TextPointer() const {
    return bytes_ == nullptr ? nullptr : reinterpret_cast<const char16_t*>(bytes_.get());
  }

 private:
  platform::PoolPtr<uint8_t> bytes_;
  size_t size_ = 0;
};

}  // namespace gui::widgets
