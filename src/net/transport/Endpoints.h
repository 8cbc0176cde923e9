// The two ends of the network conversation, shared by the resolver and the HTTP client: the
// controller both open their instances on, and the server address the resolver found.
#pragma once

#include "platform/uefi/Ip4.h"

namespace net {

// Written by the resolver's and the HTTP client's connect steps; read when an instance opens.
extern EFI_HANDLE NetDeviceHandle;
// Written by an accepted DNS reply; the HTTP connection's remote address.
extern EFI_IPv4_ADDRESS ResolvedAddress;

}  // namespace net
