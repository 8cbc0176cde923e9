// TCPv4: the service binding and the per-child connection protocol.
#pragma once

#include "platform/uefi/Ip4.h"
#include "platform/uefi/ServiceBinding.h"

// Gives the binary layout of the firmware's TCPv4 interface, so that calls go straight through a
// table of function pointers. The service binding protocol creates a child, and the child carries
// the connection protocol, which is configured before it connects, sends or receives. Connect,
// Transmit, Receive and Close only start work: each takes a token whose event the firmware signals
// on completion. The static_asserts pin the offsets that both sides must agree on.
inline constexpr EFI_GUID EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID = {
    0x00720665, 0x67EB, 0x4A99, {0xBA, 0xF7, 0xD3, 0xC3, 0x3A, 0x1C, 0x7C, 0xC9}};
inline constexpr EFI_GUID EFI_TCP4_PROTOCOL_GUID = {
    0x65530BC7, 0xA359, 0x410F, {0xB0, 0x10, 0x5A, 0xAD, 0xC7, 0xEC, 0x2B, 0x62}};

struct EFI_TCP4_ACCESS_POINT {
  BOOLEAN UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  BOOLEAN ActiveFlag;
};
// The flag byte and two 4-byte addresses end at 9, so the port is padded to 10. This holds only
// while EFI_IPv4_ADDRESS has byte alignment.
static_assert(offsetof(EFI_TCP4_ACCESS_POINT, StationPort) == 10);
static_assert(offsetof(EFI_TCP4_ACCESS_POINT, RemotePort) == 16);
// ActiveFlag is byte 18; the 2-byte alignment of the ports rounds the size from 19 up to 20.
static_assert(sizeof(EFI_TCP4_ACCESS_POINT) == 20);

struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize;
  uint32_t SendBufferSize;
  uint32_t MaxSynBackLog;
  uint32_t ConnectionTimeout;
  uint32_t DataRetries;
  uint32_t FinTimeout;
  uint32_t TimeWaitTimeout;
  uint32_t KeepAliveProbes;
  uint32_t KeepAliveTime;
  uint32_t KeepAliveInterval;
  BOOLEAN EnableNagle;
  BOOLEAN EnableTimeStamp;
  BOOLEAN EnableWindowScaling;
  BOOLEAN EnableSelectiveAck;
  BOOLEAN EnablePathMtuDiscovery;
};
static_assert(offsetof(EFI_TCP4_OPTION, EnableNagle) == 40);

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION* ControlOption;
};
// Two leading bytes and the 20-byte access point end at 22; pointer alignment moves this field to
// 24.
static_assert(offsetof(EFI_TCP4_CONFIG_DATA, ControlOption) == 24);

// The token must stay alive until Event is signalled, because the firmware writes Status after the
// starting call has returned.
struct EFI_TCP4_COMPLETION_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

struct EFI_TCP4_RECEIVE_DATA {
  BOOLEAN UrgentFlag;
  uint32_t DataLength;
  uint32_t FragmentCount;
  // Declared with one entry but used as a variable-length tail: each fragment takes 16 bytes, so a
  // table of two needs 16 + 2 * 16 = 48 bytes in all.
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_TCP4_RECEIVE_DATA, FragmentTable) == 16);

struct EFI_TCP4_TRANSMIT_DATA {
  BOOLEAN Push;
  BOOLEAN Urgent;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(offsetof(EFI_TCP4_TRANSMIT_DATA, FragmentTable) == 16);

struct EFI_TCP4_IO_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  // One pointer slot serves both directions: Receive uses RxData and Transmit uses TxData.
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  BOOLEAN AbortOnClose;
};

enum EFI_TCP4_CONNECTION_STATE : uint32_t {
  Tcp4StateClosed,
  Tcp4StateListen,
  Tcp4StateSynSent,
  Tcp4StateSynReceived,
  Tcp4StateEstablished,
  Tcp4StateFinWait1,
  Tcp4StateFinWait2,
  Tcp4StateClosing,
  Tcp4StateTimeWait,
  Tcp4StateCloseWait,
  Tcp4StateLastAck,
};

struct EFI_TCP4_PROTOCOL {
  EFI_STATUS(EFIAPI* GetModeData)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_STATE* state,
                                  EFI_TCP4_CONFIG_DATA* config, EFI_IP4_MODE_DATA* ip4,
                                  EFI_MANAGED_NETWORK_CONFIG_DATA* mnp,
                                  EFI_SIMPLE_NETWORK_MODE* snp);
  EFI_STATUS(EFIAPI* Configure)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Routes)(EFI_TCP4_PROTOCOL* self, BOOLEAN deleteRoute, EFI_IPv4_ADDRESS* subnet,
                             EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Connect)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_TOKEN* token);
  void* Accept;  // passive opens are not used
  EFI_STATUS(EFIAPI* Transmit)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Close)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CLOSE_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(EFI_TCP4_PROTOCOL* self);
};
// Poll is the tenth pointer, so this fails when an earlier slot is added or dropped, the untyped
// Accept included.
static_assert(offsetof(EFI_TCP4_PROTOCOL, Poll) == 9 * 8);
