#include "net/pppoe/PppoeWire.h"

#include <algorithm>

#include "platform/ByteReader.h"

namespace net {

uint16_t ReadBe16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

PppoeFrame::PppoeFrame(const MacAddress& destination, const MacAddress& source, uint16_t etherType,
                       uint8_t code, std::array<uint8_t, 2> sessionId)
    : bytes_(kPppoeHeaderSize, 0) {
  std::copy(destination.begin(), destination.end(), bytes_.begin() + kFrameDestination);
  std::copy(source.begin(), source.end(), bytes_.begin() + kFrameSource);
  bytes_[kFrameEtherType] = static_cast<uint8_t>(etherType >> 8);
  bytes_[kFrameEtherType + 1] = static_cast<uint8_t>(etherType);
  bytes_[kFrameVersionType] = kPppoeVersionType;
  bytes_[kFrameCode] = code;
  bytes_[kFrameSessionId] = sessionId[0];
  bytes_[kFrameSessionId + 1] = sessionId[1];
}

void PppoeFrame::SetPayloadLength(size_t length) {
  bytes_[kFrameLength] = static_cast<uint8_t>(length >> 8);
  bytes_[kFrameLength + 1] = static_cast<uint8_t>(length);
}

EFI_STATUS PppoeFrame::AddTag(uint16_t type, std::span<const uint8_t> value) {
  size_t payload = bytes_.size() - kPppoeHeaderSize;
  if (payload + value.size() + 4 > kPppoeMaxPayload) return EFI_ABORTED;
  const uint8_t header[4] = {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type),
                             static_cast<uint8_t>(value.size() >> 8),
                             static_cast<uint8_t>(value.size())};
  bytes_.insert(bytes_.end(), header, header + 4);
  bytes_.insert(bytes_.end(), value.begin(), value.end());
  SetPayloadLength(bytes_.size() - kPppoeHeaderSize);
  return EFI_SUCCESS;
}

void PppoeFrame::AddPayload(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  SetPayloadLength(bytes_.size() - kPppoeHeaderSize);
}

std::optional<PppoeHeader> ParsePppoeHeader(std::span<const uint8_t> frame) {
  if (frame.size() < kPppoeHeaderSize || frame[kFrameVersionType] != kPppoeVersionType)
    return std::nullopt;
  uint16_t length = ReadBe16(frame, kFrameLength);
  if (kPppoeHeaderSize + length > frame.size()) return std::nullopt;
  PppoeHeader header{};
  std::copy_n(frame.begin() + kFrameDestination, 6, header.destination.begin());
  std::copy_n(frame.begin() + kFrameSource, 6, header.source.begin());
  header.etherType = ReadBe16(frame, kFrameEtherType);
  header.code = frame[kFrameCode];
  header.sessionId = {frame[kFrameSessionId], frame[kFrameSessionId + 1]};
  header.payload = frame.subspan(kFramePayload, length);
  return header;
}

std::optional<std::vector<PppoeTag>> ParsePppoeTags(std::span<const uint8_t> payload) {
  platform::ByteReader in(payload);
  std::vector<PppoeTag> tags;
  size_t offset = 0;
  while (offset < payload.size()) {
    if (!in.Contains(offset, 4)) return std::nullopt;
    uint16_t type = ReadBe16(payload, offset);
    uint16_t length = ReadBe16(payload, offset + 2);
    auto value = in.Slice(offset + 4, length);
    if (!value) return std::nullopt;
    if (type == kTagEndOfList) {
      if (length != 0) return std::nullopt;
      break;
    }
    tags.push_back({type, *value});
    offset += 4 + length;
  }
  return tags;
}

}  // namespace net
