// IPv4 addresses, routes and the address record of the IPv4 configuration interface, shared by
// the UDP4, TCP4 and DHCP4 protocols.
#pragma once

#include "platform/uefi/Base.h"

struct EFI_IPv4_ADDRESS {
  uint8_t Addr[4];

  friend constexpr bool operator==(const EFI_IPv4_ADDRESS&, const EFI_IPv4_ADDRESS&) = default;
};
static_assert(sizeof(EFI_IPv4_ADDRESS) == 4);

struct EFI_MAC_ADDRESS {
  uint8_t Addr[32];
};
static_assert(sizeof(EFI_MAC_ADDRESS) == 32);

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

struct EFI_IP4_IPCONFIG_DATA {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  EFI_IP4_ROUTE_TABLE* RouteTable;
};
static_assert(offsetof(EFI_IP4_IPCONFIG_DATA, RouteTableSize) == 8);
static_assert(offsetof(EFI_IP4_IPCONFIG_DATA, RouteTable) == 16);

// Mode records that the transport protocols can fill besides their own; this image never asks
// for them and passes null.
struct EFI_IP4_MODE_DATA;
struct EFI_MANAGED_NETWORK_CONFIG_DATA;
struct EFI_SIMPLE_NETWORK_MODE;
