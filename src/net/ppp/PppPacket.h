// PPP packets inside a session frame's payload: the protocol field, then code, identifier,
// length and data; and the type-length-value options of the configure packets. Pure functions
// over byte spans; every length is checked against the bytes present.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace net {

inline constexpr uint16_t kPppProtocolIp = 0x0021;
inline constexpr uint16_t kPppProtocolIpcp = 0x8021;
inline constexpr uint16_t kPppProtocolLcp = 0xC021;
inline constexpr uint16_t kPppProtocolPap = 0xC023;
inline constexpr uint16_t kPppProtocolChap = 0xC223;

enum PppCode : uint8_t {
  kConfigureRequest = 1,
  kConfigureAck = 2,
  kConfigureNak = 3,
  kConfigureReject = 4,
  kTerminateRequest = 5,
  kTerminateAck = 6,
  kCodeReject = 7,
  kProtocolReject = 8,
  kEchoRequest = 9,
  kEchoReply = 10,
  kDiscardRequest = 11,
};

// CHAP's codes (RFC 1994).
enum ChapCode : uint8_t {
  kChapChallenge = 1,
  kChapResponse = 2,
  kChapSuccess = 3,
  kChapFailure = 4,
};

struct PppPacket {
  uint16_t protocol;
  uint8_t code;
  uint8_t identifier;
  std::span<const uint8_t> data;    // behind the 4-byte header, as long as the length says
  std::span<const uint8_t> packet;  // from the code byte, as long as the length says
};

// A packet from a session payload (protocol field first; a one-byte field when its low bit is
// set). Nothing when the header or the length field does not fit the bytes; bytes behind the
// length (Ethernet padding) are ignored.
std::optional<PppPacket> ParsePppPacket(std::span<const uint8_t> payload);

struct PppOption {
  uint8_t type;
  std::span<const uint8_t> value;  // behind type and length
  std::span<const uint8_t> whole;  // type and length included
};

// The options of a configure packet's data, or nothing when one is shorter than 2 bytes or
// longer than the data left.
std::optional<std::vector<PppOption>> ParsePppOptions(std::span<const uint8_t> data);

// A packet of `code` and `identifier` with `data`, its length field filled in.
std::vector<uint8_t> BuildPppPacket(uint8_t code, uint8_t identifier,
                                    std::span<const uint8_t> data);

void AppendOption(std::vector<uint8_t>& out, uint8_t type, std::span<const uint8_t> value);
void AppendBe16(std::vector<uint8_t>& out, uint16_t value);
void AppendBe32(std::vector<uint8_t>& out, uint32_t value);
uint32_t ReadBe32(std::span<const uint8_t> bytes);

}  // namespace net
