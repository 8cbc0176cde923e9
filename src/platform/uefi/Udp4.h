// UDPv4: the service binding and the per-child datagram protocol.
#pragma once

#include "platform/uefi/Ip4.h"
#include "platform/uefi/ServiceBinding.h"

// Gives the binary layout of the firmware's UDPv4 interface, reached like TCP through a service
// binding that creates one child per user. A child is configured first; Transmit and Receive then
// queue a token and return, and the token's event reports the outcome. Received data stays in the
// driver's buffers until the receiver hands them back, while sent data stays in the caller's.
inline constexpr EFI_GUID EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID = {
    0x83F01464, 0x99BD, 0x45E5, {0xB3, 0x83, 0xAF, 0x63, 0x05, 0xD8, 0xE9, 0xE6}};
inline constexpr EFI_GUID EFI_UDP4_PROTOCOL_GUID = {
    0x3AD9DF29, 0x4501, 0x478D, {0xB1, 0xF8, 0x7F, 0x7F, 0xE7, 0x0E, 0x50, 0xF3}};

struct EFI_UDP4_CONFIG_DATA {
  BOOLEAN AcceptBroadcast;
  BOOLEAN AcceptPromiscuous;
  BOOLEAN AcceptAnyPort;
  BOOLEAN AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  BOOLEAN DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, ReceiveTimeout) == 8);
// UseDefaultAddress is byte 16 and the byte-aligned address follows it directly. The mask then
// ends at 25, which pads StationPort to 26.
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, StationAddress) == 17);
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, StationPort) == 26);
static_assert(offsetof(EFI_UDP4_CONFIG_DATA, RemotePort) == 32);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  // The receiver signals this event when it has finished with the datagram. The buffers go back to
  // the driver then, so FragmentTable must not be read afterwards.
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, RecycleSignal) == 16);
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, DataLength) == 36);
// FragmentCount ends at 44; the pointers inside the table need 8-byte alignment, hence 48.
static_assert(offsetof(EFI_UDP4_RECEIVE_DATA, FragmentTable) == 48);

struct EFI_UDP4_TRANSMIT_DATA {
  // May be null, in which case the addresses and ports given to Configure apply.
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_UDP4_TRANSMIT_DATA, FragmentTable) == 24);

struct EFI_UDP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  // For Receive the driver fills in RxData on completion; for Transmit the caller sets TxData
  // beforehand.
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_UDP4_PROTOCOL {
  EFI_STATUS(EFIAPI* GetModeData)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config,
                                  EFI_IP4_MODE_DATA* ip4, EFI_MANAGED_NETWORK_CONFIG_DATA* mnp,
                                  EFI_SIMPLE_NETWORK_MODE* snp);
  EFI_STATUS(EFIAPI* Configure)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Groups)(EFI_UDP4_PROTOCOL* self, BOOLEAN join, EFI_IPv4_ADDRESS* group);
  EFI_STATUS(EFIAPI* Routes)(EFI_UDP4_PROTOCOL* self, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet,
                             EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(EFI_UDP4_PROTOCOL* self);
};
