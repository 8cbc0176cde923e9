// The internet path of the update utility: the five network interfaces on one handle, and the
// bring-up of a link (DHCP, PPPoE or a fixed address), then DNS and HTTP, with the failure
// panel that every failed step ends in. What the page shows goes through NetworkPage.
#pragma once

#include <array>
#include <cstdint>

#include "net/dhcp/NetCableProtocol.h"
#include "net/dns/NetDnsProtocol.h"
#include "net/pppoe/NetPppoeProtocol.h"
#include "platform/uefi/Ip4.h"
#include "update/download/NetDownloadProtocol.h"
#include "update/network/NetworkPage.h"

namespace update {

enum class NetworkMode : uint8_t { None = 0, Dhcp = 1, Pppoe = 2, FixedIp = 3 };

// The kinds of ShowNetworkFailure.
enum class NetworkFailure : uint8_t {
  ConnectionFailed = 0,  // the link is left as it is
  LinkStopped = 1,       // connection failed and the link is stopped
  IndexNotFound = 2,     // "File not found!", link stopped
  DownloadFailed = 3,    // the same texts, link stopped
  UpToDate = 4,          // the link is kept
};

// The PPPoE fields hold 256 characters; the PPPoE client carries 40 of each.
inline constexpr size_t kNetworkTextFieldLength = 256;
inline constexpr size_t kPppoeLoginLength = net::kPppoeLoginFieldSize - 1;

// The four addresses of the fixed-IP panel, four octets each, in page order.
enum FixedIpField : uint8_t {
  kFixedIpAddress = 0,
  kFixedIpMask = 1,
  kFixedIpGateway = 2,
  kFixedIpDns = 3
};

struct NetworkConnection {
  NetworkMode mode = NetworkMode::None;
  uint8_t pendingChoice = 0;
  bool connected = false;
  NetworkMode connectedMode = NetworkMode::None;
  uint8_t controllerIndex = 0;
  std::array<char, 64> hostName{};  // ASCII, NUL-terminated; chosen when the page opens
  std::array<char16_t, kNetworkTextFieldLength> account{};
  std::array<char16_t, kNetworkTextFieldLength> password{};  // never traced
  std::array<int16_t, 16> octets{};
  EFI_IP4_IPCONFIG_DATA record{};
  EFI_IP4_ROUTE_TABLE fixedRoute{};
  EFI_IPv4_ADDRESS stationAddress{};
  EFI_IPv4_ADDRESS subnetMask{};
  net::PPPOE_CONFIG pppoeConfig{};  // the PPPoE context reads it while it lives
  net::PPPOE_CONTEXT* pppoe = nullptr;
  HTTP_DATA* http = nullptr;
  EFI_HANDLE networkHandle = nullptr;
  // The five interfaces as opened on the network handle (null until opened).
  net::NET_CABLE_PROTOCOL* cable = nullptr;
  net::NET_PPPOE_PROTOCOL* pppoeProtocol = nullptr;
  net::NET_DNS_PROTOCOL* dns = nullptr;
  NET_HTTP_PROTOCOL* httpProtocol = nullptr;
  NET_DOWNLOAD_PROTOCOL* download = nullptr;
};

// The one connection of the utility: it lasts until reset.
NetworkConnection& CurrentNetworkConnection();

// Installs the DNS, HTTP, PPPoE, cable and download interfaces on the connection's network
// handle (created by the first call) and opens each by driver. The status of the last open.
EFI_STATUS InstallNetworkProtocols(NetworkConnection& connection, EFI_HANDLE image);

// Brings the link of `connection.mode` up, resolves the host and connects HTTP. 0 when HTTP is
// connected; a failure has already been shown on `page` unless the fixed-IP resolve failed
// (its caller decides).
EFI_STATUS StartNetwork(NetworkConnection& connection, NetworkPage& page);

// Shows the failure (or up-to-date) panel and stops the link where the kind asks for it.
void ShowNetworkFailure(NetworkConnection& connection, NetworkPage& page, NetworkFailure kind);

// The value an edit of fixed-IP field `index` (0 to 15) is stored as: 223 at most for the first
// octet of the address, the gateway and the DNS server, 255 for the others, never negative.
int16_t ClampFixedIpOctet(size_t index, int value);

}  // namespace update
