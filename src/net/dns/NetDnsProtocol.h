// The resolver: one DNS A query over UDP port 53 for the update server's name. The address it
// finds is left in ResolvedAddress for the HTTP client.
#pragma once

#include "net/transport/Udp4Pack.h"
#include "platform/uefi/Ip4.h"

namespace net {

inline constexpr EFI_GUID NET_DNS_PROTOCOL_GUID = {
    0x523E5D4F, 0x0EEA, 0x44E3, {0x95, 0x13, 0xD1, 0x5B, 0x92, 0xD2, 0x0F, 0x96}};

// What GetIPbyName returns when a reply arrived but did not answer the query. It is not an
// error status, so callers must test for it explicitly: the address was not resolved.
inline constexpr EFI_STATUS kDnsReplyRejected = 1;

struct DNS_DATA {
  EFI_IP4_IPCONFIG_DATA* Ip4Config;  // the caller's address record; null on a PPPoE link
  UDP4_PACK* Udp4Pack;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DriverHandle;
  EFI_UDP4_CONFIG_DATA* Udp4CfgData;
  uint16_t TransactionID;
};

struct NET_DNS_PROTOCOL {
  EFI_HANDLE ImageHandle;   // written by the installer
  EFI_HANDLE DriverHandle;  // the handle the network interfaces are installed on
  EFI_STATUS(EFIAPI* DNSDeviceHandle)(NET_DNS_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* DNSInit)(NET_DNS_PROTOCOL* self, DNS_DATA** context,
                              EFI_IPv4_ADDRESS* subnetMask);
  EFI_STATUS(EFIAPI* DNSConnect)(NET_DNS_PROTOCOL* self, EFI_HANDLE controller,
                                 EFI_IP4_IPCONFIG_DATA* record, DNS_DATA* context);
  EFI_STATUS(EFIAPI* GetIPbyName)(NET_DNS_PROTOCOL* self, DNS_DATA* context, const char* host);
  EFI_STATUS(EFIAPI* GetIdxIPbyName)(NET_DNS_PROTOCOL* self, DNS_DATA* context);
};
static_assert(offsetof(NET_DNS_PROTOCOL, GetIdxIPbyName) == 48);

// constinit: its definition is a constant table, also where only this declaration is seen.
extern constinit NET_DNS_PROTOCOL gNetDns;  // NOLINT(bugprone-dynamic-static-initializers)

// Written by the connection flow before DNSInit: where the query is sent from and to.
extern EFI_IPv4_ADDRESS DnsStationAddress;
extern EFI_IPv4_ADDRESS DnsServerAddress;

// A number from the real-time clock: the DNS transaction id and the LCP magic number.
uint32_t NET_RandomFromTime();
uint32_t RandomFromTime(const EFI_TIME& time);

EFI_STATUS DNS_Route(EFI_IP4_IPCONFIG_DATA& record);

}  // namespace net
