// IPCP option negotiation as pure functions: the client asks for its address and name servers,
// and answers the concentrator's own request.
#pragma once

#include "net/ppp/PppPacket.h"
#include "platform/uefi/Ip4.h"

namespace net {

enum IpcpOptionType : uint8_t {
  kIpcpAddress = 3,
  kIpcpPrimaryDns = 129,
  kIpcpSecondaryDns = 131,
};

// What the client asks for: its address (0.0.0.0 until the peer names one) and, while wanted,
// the two name servers.
struct IpcpOwnOptions {
  EFI_IPv4_ADDRESS address{};
  EFI_IPv4_ADDRESS primaryDns{};
  EFI_IPv4_ADDRESS secondaryDns{};
  bool askPrimaryDns = true;
  bool askSecondaryDns = true;
};

std::vector<uint8_t> BuildIpcpRequestOptions(const IpcpOwnOptions& own);

struct IpcpRequestAnswer {
  uint8_t code;  // Configure-Ack or -Reject
  std::vector<uint8_t> data;
  std::optional<EFI_IPv4_ADDRESS> peerAddress;
};

// The answer to the concentrator's Configure-Request: its IP-Address option is its own
// address (recorded as the peer's); name-server options with 0.0.0.0 and unknown options are
// rejected. Malformed lists and options of the wrong length are rejected too.
IpcpRequestAnswer CheckIpcpRequest(std::span<const uint8_t> options);

// Takes the addresses the concentrator assigns. Returns the options it named that the client
// does not know, for a Configure-Reject (empty: nothing to reject).
std::vector<uint8_t> ApplyIpcpNak(IpcpOwnOptions& own, std::span<const uint8_t> options);

// Stops asking for rejected name servers. False when the address itself was rejected: the
// link cannot be used.
bool ApplyIpcpReject(IpcpOwnOptions& own, std::span<const uint8_t> options);

}  // namespace net
