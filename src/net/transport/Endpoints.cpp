#include "net/transport/Endpoints.h"

namespace net {

EFI_HANDLE NetDeviceHandle = nullptr;
EFI_IPv4_ADDRESS ResolvedAddress = {};

}  // namespace net
