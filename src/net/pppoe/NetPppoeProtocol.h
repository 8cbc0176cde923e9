// The PPPoE connection as the update flow uses it: find the Ethernet controllers, open a
// client on one, discover the concentrator, run the PPP session and stop.
#pragma once

#include "platform/uefi/Ip4.h"
#include "platform/uefi/SystemTable.h"

namespace net {

inline constexpr EFI_GUID NET_PPPOE_PROTOCOL_GUID = {
    0x22F737C9, 0xF55B, 0x4DAF, {0xAC, 0x4E, 0xD7, 0x5E, 0xB6, 0x0F, 0xE6, 0x5A}};

inline constexpr size_t kPppoeLoginFieldSize = 41;  // 40 characters and the terminator

// Filled (zeroed, with the account) by the flow; completed by PPPOEInit.
struct PPPOE_CONFIG {
  uint8_t* ServiceName;
  uint32_t ServiceNameLength;
  uint8_t* ACName;
  uint32_t ACNameLength;
  uint8_t* ACCookie;
  uint32_t ACCookieLength;
  uint32_t RetryCount;
  uint16_t CurrentProtocol;
  uint16_t LcpRequestLength;
  uint16_t Mru;
  uint8_t AccmFlag;
  uint8_t MruFlag;
  uint8_t LoginNameLength;
  uint8_t LoginPasswordLength;
  char Login_Name[kPppoeLoginFieldSize];
  char Login_Password[kPppoeLoginFieldSize];
  EFI_IPv4_ADDRESS PeerIpAddress;
  EFI_IPv4_ADDRESS PrimaryDns;
  EFI_IPv4_ADDRESS SecondaryDns;
};
static_assert(offsetof(PPPOE_CONFIG, CurrentProtocol) == 48);
static_assert(offsetof(PPPOE_CONFIG, Login_Name) == 58);
static_assert(offsetof(PPPOE_CONFIG, PeerIpAddress) == 140);

// One attempt on one controller; made by PPPOEInit, kept until reset.
struct PPPOE_CONTEXT;

struct NET_PPPOE_PROTOCOL {
  EFI_HANDLE ImageHandle;   // written by the installer; the agent of every open
  EFI_HANDLE DriverHandle;  // the handle the network interfaces are installed on
  EFI_STATUS(EFIAPI* DeviceHandle)(NET_PPPOE_PROTOCOL* self, UINTN* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* PPPOEInit)(NET_PPPOE_PROTOCOL* self, EFI_HANDLE controller,
                                PPPOE_CONTEXT** context, PPPOE_CONFIG* config);
  EFI_STATUS(EFIAPI* Discovery)(NET_PPPOE_PROTOCOL* self, PPPOE_CONTEXT* context);
  // The address IPCP assigned and the name server to use (the built-in resolver when the
  // concentrator named none).
  EFI_STATUS(EFIAPI* Session)(NET_PPPOE_PROTOCOL* self, PPPOE_CONTEXT* context,
                              EFI_IPv4_ADDRESS* address, EFI_IPv4_ADDRESS* dnsServer);
  EFI_STATUS(EFIAPI* Stop)(NET_PPPOE_PROTOCOL* self, PPPOE_CONTEXT* context);
};
static_assert(offsetof(NET_PPPOE_PROTOCOL, Stop) == 48);

// constinit: its definition is a constant table, also where only this declaration is seen.
extern constinit NET_PPPOE_PROTOCOL gNetPppoe;  // NOLINT(bugprone-dynamic-static-initializers)

// Frees an attempt's context with its managed-network child and timer. The interface keeps
// contexts until reset; a caller that abandons an attempt for another releases it here.
void ReleasePppoeContext(PPPOE_CONTEXT* context);

}  // namespace net
