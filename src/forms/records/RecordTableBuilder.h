// Builds a table of records reached through an offset list. The list and the records grow as
// buffers of their own, each in its own steps; publishing joins them into one pool buffer that
// begins with the list, and the offsets then count from that buffer's first byte.
#pragma once

#include "forms/records/GrowablePoolBuffer.h"
#include "forms/records/OffsetTable.h"

namespace forms {

// A published table and the pool buffer that holds it.
struct OwnedOffsetTable {
  platform::PoolPtr<uint8_t> buffer;
  OffsetTable table;
};

class RecordTableBuilder {
 public:
  RecordTableBuilder(GrowthSteps list, GrowthSteps records) : list_(list), records_(records) {}

  // Appends one record made of `head` and then `tail`; its index is the count before. On failure
  // the table is as it was.
  EFI_STATUS Append(std::span<const uint8_t> head, std::span<const uint8_t> tail, uint32_t& index);
  uint32_t count() const { return count_; }
  // The first `size` bytes of record `index`, for the builder's owner to change in place; null
  // when there is no such record or it is shorter. Valid until the next append.
  uint8_t* RecordAt(uint32_t index, size_t size);

  // The table as one buffer. On failure the builder keeps everything; on success Clear() may
  // start it again.
  EFI_STATUS Join(OwnedOffsetTable& out) const;
  void Clear();

 private:
  GrowablePoolBuffer list_;
  GrowablePoolBuffer records_;
  uint32_t count_ = 0;
};

}  // namespace forms
