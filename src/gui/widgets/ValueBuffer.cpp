#include "gui/widgets/ValueBuffer.h"

#include <cstring>

namespace gui::widgets {

ValueBuffer ValueBuffer::Allocate(size_t size) {
  ValueBuffer buffer;
  buffer.bytes_.reset(static_cast<uint8_t*>(platform::AllocatePoolChecked(size == 0 ? 1 : size)));
  if (buffer.bytes_ != nullptr) buffer.size_ = size;
  return buffer;
}

ValueBuffer ValueBuffer::FromText(std::u16string_view text) {
  ValueBuffer buffer = Allocate((text.size() + 1) * sizeof(char16_t));
  if (buffer && !text.empty())
    std::memcpy(buffer.data(), text.data(), text.size() * sizeof(char16_t));
  return buffer;
}

ValueBuffer ValueBuffer::FromBytes(const void* bytes, size_t size) {
  ValueBuffer buffer = Allocate(size);
  if (buffer && size != 0) std::memcpy(buffer.data(), bytes, size);
  return buffer;
}

std::u16string_view ValueBuffer::Text() const {
  if (bytes_ == nullptr) return {};
  const auto* chars = reinterpret_cast<const char16_t*>(bytes_.get());
  const size_t capacity = size_ / sizeof(char16_t);
  size_t length = 0;
  while (length < capacity && chars[length] != u'\0') ++length;
  return {chars, length};
}

}  // namespace gui::widgets
