#include "forms/records/RecordTableBuilder.h"

#include <cstring>

namespace forms {
namespace {

void StoreU32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

uint32_t LoadU32(std::span<const uint8_t> bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

}  // namespace

EFI_STATUS RecordTableBuilder::Append(std::span<const uint8_t> head, std::span<const uint8_t> tail,
                                      uint32_t& index) {
  const uint64_t recordOffset = records_.size();
  const uint64_t recordSize = head.size() + tail.size();
  if (count_ == UINT32_MAX || recordOffset + recordSize > UINT32_MAX) return EFI_OUT_OF_RESOURCES;
  // Both buffers get their room first, so that a failure changes neither.
  EFI_STATUS status = list_.Reserve(OffsetListSize(count_ + 1ull));
  if (!EFI_ERROR(status)) status = records_.Reserve(recordOffset + recordSize);
  if (EFI_ERROR(status)) return status;

  size_t at = 0;
  if (list_.size() == 0) list_.Extend(kListCountSize, at);
  list_.Extend(kListOffsetSize, at);
  StoreU32(list_.bytes(), at, static_cast<uint32_t>(recordOffset));
  records_.Extend(recordSize, at);
  if (!head.empty()) std::memcpy(records_.bytes().data() + at, head.data(), head.size());
  if (!tail.empty())
    std::memcpy(records_.bytes().data() + at + head.size(), tail.data(), tail.size());
  index = count_++;
  StoreU32(list_.bytes(), 0, count_);
  return EFI_SUCCESS;
}

EFI_STATUS RecordTableBuilder::Join(OwnedOffsetTable& out) const {
  const uint64_t listSize = OffsetListSize(count_);
  const uint64_t total = listSize + records_.size();
  if (total > UINT32_MAX) return EFI_OUT_OF_RESOURCES;
  auto buffer = platform::MakePoolArray<uint8_t>(total);
  if (!buffer) return EFI_OUT_OF_RESOURCES;
  std::span<uint8_t> joined(buffer.get(), total);
  StoreU32(joined, 0, count_);
  // The offsets counted from the first record; now they count from the list.
  for (uint32_t i = 0; i < count_; ++i) {
    const uint32_t recordOffset = LoadU32(list_.bytes(), OffsetListSize(i));
    StoreU32(joined, OffsetListSize(i), static_cast<uint32_t>(listSize + recordOffset));
  }
  if (records_.size() != 0)
    std::memcpy(joined.data() + listSize, records_.bytes().data(), records_.size());
  out.table = {joined.first(listSize), joined};
  out.buffer = std::move(buffer);
  return EFI_SUCCESS;
}

uint8_t* RecordTableBuilder::RecordAt(uint32_t index, size_t size) {
  if (index >= count_) return nullptr;
  const size_t offset = LoadU32(list_.bytes(), OffsetListSize(index));
  const size_t end =
      index + 1 < count_ ? LoadU32(list_.bytes(), OffsetListSize(index + 1)) : records_.size();
  if (offset > end || end - offset < size) return nullptr;
  return records_.bytes().data() + offset;
}

void RecordTableBuilder::Clear() {
  list_.Release();
  records_.Release();
  count_ = 0;
}

}  // namespace forms
