#include "engine/image/JpegBitReader.h"

namespace {

inline constexpr uint8_t kMarkerPrefix = 0xFF;
inline constexpr uint8_t kStuffedZero = 0x00;
inline constexpr uint8_t kFirstRestart = 0xD0;
inline constexpr uint8_t kLastRestart = 0xD7;

}  // namespace

// A stuffed FF 00 is the data byte FF. Any other marker inside the data is stepped over and
// the byte after it taken, so a stray marker costs a few bits rather than the image.
std::optional<uint8_t> JpegBitReader::FetchByte() {
  if (next_ >= data_.size()) return std::nullopt;
  uint8_t byte = data_[next_++];
  if (byte != kMarkerPrefix) return byte;
  if (next_ >= data_.size()) return std::nullopt;
  uint8_t code = data_[next_++];
  if (code == kStuffedZero) return byte;
  if (next_ >= data_.size()) return std::nullopt;
  return data_[next_++];
}

std::optional<uint32_t> JpegBitReader::Bit() {
  if (used_ == 8) {
    auto byte = FetchByte();
    if (!byte) return std::nullopt;
    current_ = *byte;
    used_ = 0;
  }
  return (current_ >> (7 - used_++)) & 1;
}

std::optional<uint32_t> JpegBitReader::Bits(uint32_t count) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < count; ++i) {
    auto bit = Bit();
    if (!bit) return std::nullopt;
    value = (value << 1) | *bit;
  }
  return value;
}

bool JpegBitReader::AtRestartMarker() const {
  return next_ + 1 < data_.size() && data_[next_] == kMarkerPrefix &&
         data_[next_ + 1] >= kFirstRestart && data_[next_ + 1] <= kLastRestart;
}

void JpegBitReader::SkipRestartMarker() {
  next_ += 2;
  used_ = 8;
}
