// PPPoE frames as they are on the wire (Ethernet header, PPPoE header, tags or a PPP packet),
// built and read as pure functions over byte buffers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/uefi/Base.h"

namespace net {

using MacAddress = std::array<uint8_t, 6>;
inline constexpr MacAddress kBroadcastMac = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

inline constexpr uint16_t kEtherTypeDiscovery = 0x8863;
inline constexpr uint16_t kEtherTypeSession = 0x8864;
inline constexpr uint8_t kPppoeVersionType = 0x11;
inline constexpr size_t kPppoeHeaderSize = 20;  // Ethernet 14 + PPPoE 6
// A discovery payload, tags included, stays within this.
inline constexpr size_t kPppoeMaxPayload = 1484;

enum PppoeCode : uint8_t {
  kPppoeSessionData = 0x00,
  kPadi = 0x09,
  kPado = 0x07,
  kPadr = 0x19,
  kPads = 0x65,
  kPadt = 0xA7,
};

enum PppoeTagType : uint16_t {
  kTagEndOfList = 0x0000,
  kTagServiceName = 0x0101,
  kTagAcName = 0x0102,
  kTagHostUniq = 0x0103,
  kTagAcCookie = 0x0104,
  kTagServiceNameError = 0x0201,
  kTagAcSystemError = 0x0202,
  kTagGenericError = 0x0203,
};

// Field offsets of a frame.
inline constexpr size_t kFrameDestination = 0;
inline constexpr size_t kFrameSource = 6;
inline constexpr size_t kFrameEtherType = 12;
inline constexpr size_t kFrameVersionType = 14;
inline constexpr size_t kFrameCode = 15;
inline constexpr size_t kFrameSessionId = 16;
inline constexpr size_t kFrameLength = 18;
inline constexpr size_t kFramePayload = 20;

// One frame, owned; the payload length field always matches the bytes behind the header.
class PppoeFrame {
 public:
  PppoeFrame(const MacAddress& destination, const MacAddress& source, uint16_t etherType,
             uint8_t code, std::array<uint8_t, 2> sessionId);

  // Appends a tag; refused (EFI_ABORTED) when the payload would pass kPppoeMaxPayload.
  EFI_STATUS AddTag(uint16_t type, std::span<const uint8_t> value);
  // Appends raw payload bytes (a session frame's PPP protocol field and packet).
  void AddPayload(std::span<const uint8_t> bytes);

  std::span<const uint8_t> bytes() const { return bytes_; }

 private:
  void SetPayloadLength(size_t length);
  std::vector<uint8_t> bytes_;
};

struct PppoeTag {
  uint16_t type;
  std::span<const uint8_t> value;
};

// The header fields of a received frame; nothing when it is shorter than the header, its
// version/type is not 0x11, or its payload length passes the received bytes.
struct PppoeHeader {
  MacAddress destination;
  MacAddress source;
  uint16_t etherType;
  uint8_t code;
  std::array<uint8_t, 2> sessionId;  // as on the wire
  std::span<const uint8_t> payload;  // exactly the payload length
};
std::optional<PppoeHeader> ParsePppoeHeader(std::span<const uint8_t> frame);

// The tags of a discovery payload, or nothing when the list is malformed: fewer than four bytes
// left for a header, a value longer than the bytes behind it, or End-Of-List with a length.
// End-Of-List (or the payload's end) closes the list.
std::optional<std::vector<PppoeTag>> ParsePppoeTags(std::span<const uint8_t> payload);

uint16_t ReadBe16(std::span<const uint8_t> bytes, size_t offset);

}  // namespace net
