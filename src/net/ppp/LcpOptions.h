// LCP option negotiation as pure functions: the answer to the peer's Configure-Request, and
// the client's own options adapted to the peer's Configure-Nak and Configure-Reject.
#pragma once

#include "net/ppp/PppPacket.h"

namespace net {

enum LcpOptionType : uint8_t {
  kLcpMru = 1,
  kLcpAccm = 2,
  kLcpAuthProtocol = 3,
  kLcpQualityProtocol = 4,
  kLcpMagicNumber = 5,
  kLcpProtocolCompression = 7,
  kLcpAddressCompression = 8,
  kLcpFcsAlternatives = 9,
};

inline constexpr uint16_t kPppoeMru = 1492;
inline constexpr uint8_t kChapMd5 = 5;

// How the peer wants this system to authenticate (the numbering the session uses).
enum class PppAuth : uint8_t { None = 0, Chap = 1, Pap = 2 };

// What the client asks for in its own Configure-Request.
struct LcpOwnOptions {
  bool sendMru = true;
  uint16_t mru = kPppoeMru;
  uint32_t magic = 0;  // 0: not sent
};

std::vector<uint8_t> BuildLcpRequestOptions(const LcpOwnOptions& own);

struct LcpRequestAnswer {
  uint8_t code;               // Configure-Ack, -Nak or -Reject
  std::vector<uint8_t> data;  // the options to send with it
  PppAuth auth = PppAuth::None;
  std::optional<uint16_t> peerMru;
};

// The answer to the peer's Configure-Request `options`. A Nak takes precedence over a Reject
// (peers accept this order). CHAP is taken only with MD5; other algorithms are Nak'ed with MD5,
// and any other protocol with PAP. A magic number equal to `ownMagic` is Nak'ed with `freshMagic`.
// Malformed option lists and known options of the wrong length are rejected.
LcpRequestAnswer CheckLcpRequest(std::span<const uint8_t> options, uint32_t ownMagic,
                                 uint32_t freshMagic);

// Takes the peer's suggestions for the options the client asked for: a smaller MRU, and a new
// magic number (`freshMagic`) when the peer Nak'ed it.
void ApplyLcpNak(LcpOwnOptions& own, std::span<const uint8_t> options, uint32_t freshMagic);
// Stops asking for what the peer rejected.
void ApplyLcpReject(LcpOwnOptions& own, std::span<const uint8_t> options);

}  // namespace net
