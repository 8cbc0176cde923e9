// One TCP4 child instance with its four tokens, buffers and done flags: the HTTP client's
// connection. There is one active connection at a time, `CurrentTcp4Pack`.
#pragma once

#include "platform/uefi/SystemTable.h"
#include "platform/uefi/Tcp4.h"

namespace net {

inline constexpr uint32_t kTcpReceiveBufferSize = 4096;
inline constexpr uint16_t kHttpPort = 80;

struct TCP4_PACK {
  EFI_EVENT_NOTIFY ConnectNotify;
  EFI_EVENT_NOTIFY TransmitNotify;
  EFI_EVENT_NOTIFY ReceiveNotify;
  EFI_EVENT_NOTIFY CloseNotify;
  EFI_TCP4_PROTOCOL* Tcp4;
  EFI_HANDLE TcpInstanceHandle;
  EFI_SERVICE_BINDING_PROTOCOL* Tcp4ServiceBinding;
  EFI_TCP4_CONNECTION_TOKEN ConnectionToken;
  EFI_TCP4_IO_TOKEN TransmitToken;
  EFI_TCP4_IO_TOKEN ReceiveToken;
  EFI_TCP4_CLOSE_TOKEN CloseToken;
  EFI_TCP4_TRANSMIT_DATA TxData;
  EFI_TCP4_RECEIVE_DATA RxData;
  uint8_t* RxBuffer;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  volatile uint8_t ConnectFlag;
  volatile uint8_t TxFlag;
  volatile uint8_t RxFlag;
  volatile uint8_t CloseFlag;
  uint16_t RemotePort;
};

extern TCP4_PACK* CurrentTcp4Pack;

// As for UDP, each token event carries its own pack, which serves every TCP instance alike.
void EFIAPI TCP_Connect_Notify(EFI_EVENT event, void* context);
void EFIAPI TCP_Transmit_Notify(EFI_EVENT event, void* context);
void EFIAPI TCP_Receive_Notify(EFI_EVENT event, void* context);
void EFIAPI TCP_Close_Notify(EFI_EVENT event, void* context);

// Sets the pack's notifies to the four above.
void SetTcpNotifies(TCP4_PACK& pack);

EFI_STATUS TCP_Open(EFI_HANDLE agent);
EFI_STATUS TCP_Close(EFI_HANDLE agent, TCP4_PACK& pack);
EFI_STATUS InitializeInstanceData(TCP4_PACK& pack);
// Allocates the connection's configuration into *config (kept by the caller) and applies it.
EFI_STATUS TCP_Configure(EFI_TCP4_CONFIG_DATA** config);
// Sends the NUL-terminated request text; see the definition for when it waits.
EFI_STATUS HttpTransmit(const char* request);

}  // namespace net
