// One UDP4 child instance with its tokens, buffers and done flags: the resolver's datagram
// conversation. There is one conversation at a time, `CurrentUdp4Pack`.
#pragma once

#include "platform/uefi/SystemTable.h"
#include "platform/uefi/Udp4.h"

namespace net {

// The receive fragment's size: a DNS reply over UDP is at most 512 bytes.
inline constexpr uint32_t kUdpReceiveBufferSize = 512;
inline constexpr uint16_t kDnsPort = 53;

struct UDP4_PACK {
  EFI_EVENT_NOTIFY TransmitNotify;
  EFI_EVENT_NOTIFY ReceiveNotify;
  EFI_UDP4_PROTOCOL* Udp4;
  EFI_HANDLE UdpInstanceHandle;
  EFI_SERVICE_BINDING_PROTOCOL* Udp4ServiceBinding;
  EFI_UDP4_COMPLETION_TOKEN TransmitToken;
  EFI_UDP4_COMPLETION_TOKEN ReceiveToken;
  EFI_UDP4_TRANSMIT_DATA TxData;
  EFI_UDP4_SESSION_DATA* Udp4SessionData;
  EFI_UDP4_RECEIVE_DATA RxData;
  uint8_t* RxBuffer;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS RemoteAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  volatile uint8_t TxFlag;
  volatile uint8_t RxFlag;
  uint16_t RemotePort;
};

extern UDP4_PACK* CurrentUdp4Pack;

// The token events carry their pack as context, so a late completion can only ever mark the
// instance it belongs to.
void EFIAPI UDP_Transmit_Notify(EFI_EVENT event, void* context);
void EFIAPI UDP_Receive_Notify(EFI_EVENT event, void* context);

EFI_STATUS UDP_Open(EFI_HANDLE agent);
EFI_STATUS UDP_Close(EFI_HANDLE agent);
EFI_STATUS InitializeInstanceData(UDP4_PACK& pack);
// Allocates the instance's configuration into *config (kept by the caller) and applies it.
EFI_STATUS UDP_Configure(EFI_UDP4_CONFIG_DATA** config);
EFI_STATUS DNSTransmit(uint8_t* data, uint32_t length);
EFI_STATUS UDPReceive();

}  // namespace net
