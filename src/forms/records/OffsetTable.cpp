#include "forms/records/OffsetTable.h"

#include <algorithm>

#include "platform/ByteReader.h"

namespace forms {

uint32_t OffsetTable::count() const {
  platform::ByteReader reader(list);
  auto stored = reader.Read<uint32_t>(0);
  if (!stored) return 0;
  uint64_t held = (list.size() - kListCountSize) / kListOffsetSize;
  return static_cast<uint32_t>(std::min<uint64_t>(*stored, held));
}

std::optional<uint32_t> OffsetTable::OffsetAt(uint32_t index) const {
  if (index >= count()) return std::nullopt;
  return platform::ByteReader(list).Read<uint32_t>(OffsetListSize(index));
}

uint8_t* OffsetTable::BytesAt(uint64_t offset, uint64_t size) const {
  if (offset > base.size() || size > base.size() - offset) return nullptr;
  return base.data() + offset;
}

uint8_t* OffsetTable::Entry(uint32_t index, uint64_t size) const {
  auto offset = OffsetAt(index);
  return offset ? BytesAt(*offset, size) : nullptr;
}

}  // namespace forms
