// The client's one connection to the update server and the fetch of one file over it. A
// keep-alive connection that the server closed while idle is opened again once, so a later
// request does not fail on a connection that is already gone.
#pragma once

#include <string_view>

#include "net/http/HttpBody.h"
#include "net/transport/Tcp4Pack.h"
#include "platform/uefi/Ip4.h"

namespace net {

struct HttpConnection {
  TCP4_PACK* pack = nullptr;
  EFI_TCP4_CONFIG_DATA* config = nullptr;         // kept for reconnecting
  const EFI_IP4_IPCONFIG_DATA* record = nullptr;  // its gateway routes, or null
};

// Opens the TCP4 instance on NetDeviceHandle, configures it for ResolvedAddress port 80, adds
// the record's routes and connects; the connect wait is bounded.
EFI_STATUS HttpConnect(EFI_HANDLE image, HttpConnection& connection);

// Sends GET for `path` and receives the 200 response's body. When the server turns out to
// have closed the connection before any of the response arrived, connects again and repeats
// the request once.
EFI_STATUS HttpFetch(HttpConnection& connection, std::string_view host, std::string_view path,
                     HttpBody& body);

}  // namespace net
