// Adds the gateway routes of an address record to a UDP4 or TCP4 instance before it is used.
// Entries without a gateway are on-link and need no route.
#pragma once

#include "net/trace/NetDebugPrint.h"
#include "platform/uefi/Ip4.h"

namespace net {

inline uint32_t AddressValue(const EFI_IPv4_ADDRESS& address) {
  return (static_cast<uint32_t>(address.Addr[0]) << 24) | (address.Addr[1] << 16) |
         (address.Addr[2] << 8) | address.Addr[3];
}

// `add(entry)` calls the instance's Routes service; `failureTrace` names the client.
template <typename AddRoute>
EFI_STATUS AddGatewayRoutes(const EFI_IP4_IPCONFIG_DATA& record, const char* failureTrace,
                            AddRoute add) {
  NET_DebugPrint(kNetTraceAll, "RouteTableSize=%x\n", record.RouteTableSize);
  if (record.RouteTable == nullptr) return EFI_SUCCESS;
  for (uint32_t i = 0; i < record.RouteTableSize; ++i) {
    EFI_IP4_ROUTE_TABLE& entry = record.RouteTable[i];
    if (entry.GatewayAddress == EFI_IPv4_ADDRESS{}) continue;
    EFI_STATUS status = add(entry);
    if (EFI_ERROR(status)) {
      NET_DebugPrint(kNetTraceAll, failureTrace, status);
      return status;
    }
    NET_DebugPrint(kNetTraceAll, "SubnetAddress[%x]=%x\n", i, AddressValue(entry.SubnetAddress));
    NET_DebugPrint(kNetTraceAll, "SubnetMask[%x]=%x\n", i, AddressValue(entry.SubnetMask));
    NET_DebugPrint(kNetTraceAll, "GatewayAddress[%x]=%x\n", i, AddressValue(entry.GatewayAddress));
  }
  return EFI_SUCCESS;
}

}  // namespace net
