#include "net/ppp/PppPacket.h"

namespace net {

std::optional<PppPacket> ParsePppPacket(std::span<const uint8_t> payload) {
  if (payload.empty()) return std::nullopt;
  PppPacket packet{};
  size_t header = 2;
  if ((payload[0] & 1) != 0) {
    packet.protocol = payload[0];
    header = 1;
  } else {
    if (payload.size() < 2) return std::nullopt;
    packet.protocol = static_cast<uint16_t>((payload[0] << 8) | payload[1]);
  }
  std::span<const uint8_t> body = payload.subspan(header);
  if (body.size() < 4) return std::nullopt;
  size_t length = (body[2] << 8) | body[3];
  if (length < 4 || length > body.size()) return std::nullopt;
  packet.code = body[0];
  packet.identifier = body[1];
  packet.packet = body.first(length);
  packet.data = body.subspan(4, length - 4);
  return packet;
}

std::optional<std::vector<PppOption>> ParsePppOptions(std::span<const uint8_t> data) {
  std::vector<PppOption> options;
  size_t offset = 0;
  while (offset < data.size()) {
    if (data.size() - offset < 2) return std::nullopt;
    size_t length = data[offset + 1];
    if (length < 2 || length > data.size() - offset) return std::nullopt;
    std::span<const uint8_t> whole = data.subspan(offset, length);
    options.push_back({whole[0], whole.subspan(2), whole});
    offset += length;
  }
  return options;
}

void AppendBe16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void AppendBe32(std::vector<uint8_t>& out, uint32_t value) {
  AppendBe16(out, static_cast<uint16_t>(value >> 16));
  AppendBe16(out, static_cast<uint16_t>(value));
}

uint32_t ReadBe32(std::span<const uint8_t> bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

void AppendOption(std::vector<uint8_t>& out, uint8_t type, std::span<const uint8_t> value) {
  out.push_back(type);
  out.push_back(static_cast<uint8_t>(value.size() + 2));
  out.insert(out.end(), value.begin(), value.end());
}

std::vector<uint8_t> BuildPppPacket(uint8_t code, uint8_t identifier,
                                    std::span<const uint8_t> data) {
  std::vector<uint8_t> out = {code, identifier};
  AppendBe16(out, static_cast<uint16_t>(data.size() + 4));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace net
