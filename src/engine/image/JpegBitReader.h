// The entropy-coded data of a JPEG scan, read one bit at a time, most significant first.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/Base.h"

class JpegBitReader {
 public:
  explicit JpegBitReader(std::span<const uint8_t> data) : data_(data) {}

  // The next bit, or nothing once the data is used up: cut-off data ends the decode.
  std::optional<uint32_t> Bit();
  // `count` bits (at most 16) as an unsigned number.
  std::optional<uint32_t> Bits(uint32_t count);

  // At a restart marker the rest of the current byte is dropped and the marker skipped.
  bool AtRestartMarker() const;
  void SkipRestartMarker();

 private:
  std::optional<uint8_t> FetchByte();

  std::span<const uint8_t> data_;
  size_t next_ = 0;
  uint8_t current_ = 0;
  uint32_t used_ = 8;  // bits of `current_` taken; 8 fetches a new byte
};
