// A table of records reached through an offset list: the list is a u32 count and then count u32
// offsets, each counting from the first byte of `base`. Which bytes the offsets count from
// differs between tables and between the setup data and the run-time tables, so the table
// carries both. Every read is checked against the spans.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/Base.h"

namespace forms {

struct OffsetTable {
  std::span<uint8_t> list;  // the count, then the offsets
  std::span<uint8_t> base;  // what the offsets count from; every record lies inside it

  bool exists() const { return !list.empty(); }
  // The entries that the list holds: its count, unless the list is too short for it.
  uint32_t count() const;
  std::optional<uint32_t> OffsetAt(uint32_t index) const;
  // The `size` bytes at base + offset, or null when they do not lie inside the base.
  uint8_t* BytesAt(uint64_t offset, uint64_t size) const;
  // The record of entry `index` when `size` bytes of it lie inside the base.
  uint8_t* Entry(uint32_t index, uint64_t size) const;
};

inline constexpr size_t kListCountSize = sizeof(uint32_t);
inline constexpr size_t kListOffsetSize = sizeof(uint32_t);

constexpr uint64_t OffsetListSize(uint64_t count) {
  return kListCountSize + count * kListOffsetSize;
}

}  // namespace forms
