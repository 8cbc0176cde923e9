#include "net/transport/Tcp4Pack.h"

#include <cstring>

#include "net/trace/NetDebugPrint.h"
#include "net/transport/Endpoints.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace net {

TCP4_PACK* CurrentTcp4Pack = nullptr;

void EFIAPI TCP_Connect_Notify(EFI_EVENT /*event*/, void* context) {
  static_cast<TCP4_PACK*>(context)->ConnectFlag = 1;
}
void EFIAPI TCP_Transmit_Notify(EFI_EVENT /*event*/, void* context) {
  static_cast<TCP4_PACK*>(context)->TxFlag = 1;
}
void EFIAPI TCP_Receive_Notify(EFI_EVENT /*event*/, void* context) {
  static_cast<TCP4_PACK*>(context)->RxFlag = 1;
}
void EFIAPI TCP_Close_Notify(EFI_EVENT /*event*/, void* context) {
  static_cast<TCP4_PACK*>(context)->CloseFlag = 1;
}

void SetTcpNotifies(TCP4_PACK& pack) {
  pack.ConnectNotify = TCP_Connect_Notify;
  pack.TransmitNotify = TCP_Transmit_Notify;
  pack.ReceiveNotify = TCP_Receive_Notify;
  pack.CloseNotify = TCP_Close_Notify;
}

EFI_STATUS TCP_Open(EFI_HANDLE agent) {
  TCP4_PACK& pack = *CurrentTcp4Pack;
  EFI_BOOT_SERVICES& bs = platform::BootServices();
  NET_DebugPrint(kNetTraceAll, "Locate Tcp4 Binding Protocol\n");
  EFI_STATUS status = bs.HandleProtocol(NetDeviceHandle, &EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                        reinterpret_cast<void**>(&pack.Tcp4ServiceBinding));
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Locate Tcp4 Binding Protocol Fail\n");
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Create Tcp Instance\n");
  status = pack.Tcp4ServiceBinding->CreateChild(pack.Tcp4ServiceBinding, &pack.TcpInstanceHandle);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Create Tcp Instance Fail\n");
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Open Tcp Protocol\n");
  status = bs.OpenProtocol(pack.TcpInstanceHandle, &EFI_TCP4_PROTOCOL_GUID,
                           reinterpret_cast<void**>(&pack.Tcp4), agent, pack.TcpInstanceHandle,
                           EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "Open Tcp Protocol Fail\n");
  return status;
}

EFI_STATUS TCP_Close(EFI_HANDLE agent, TCP4_PACK& pack) {
  NET_DebugPrint(kNetTraceAll, "Debug: Close TCP4 Protocol\n");
  EFI_STATUS status = platform::BootServices().CloseProtocol(
      pack.TcpInstanceHandle, &EFI_TCP4_PROTOCOL_GUID, agent, pack.TcpInstanceHandle);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "gBS->CloseProtocol(Tcp4) = %r\n", status);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Debug: Destroy child\n");
  status = pack.Tcp4ServiceBinding->DestroyChild(pack.Tcp4ServiceBinding, pack.TcpInstanceHandle);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "TcpSb->DestroyChild() = %r\n", status);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Debug: Destroy child success\n");
  pack.Tcp4 = nullptr;
  pack.TcpInstanceHandle = nullptr;
  return EFI_SUCCESS;
}

namespace {

void CloseTcpEvents(TCP4_PACK& pack) {
  EFI_BOOT_SERVICES& bs = platform::BootServices();
  EFI_EVENT* events[] = {
      &pack.CloseToken.CompletionToken.Event, &pack.ReceiveToken.CompletionToken.Event,
      &pack.TransmitToken.CompletionToken.Event, &pack.ConnectionToken.CompletionToken.Event};
  for (EFI_EVENT* event : events) {
    if (*event != nullptr) bs.CloseEvent(*event);
    *event = nullptr;
  }
}

EFI_STATUS CreateTokenEvent(TCP4_PACK& pack, EFI_EVENT_NOTIFY notify, EFI_EVENT* event) {
  return platform::BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, &pack,
                                              event);
}

}  // namespace

EFI_STATUS InitializeInstanceData(TCP4_PACK& pack) {
  EFI_STATUS status =
      CreateTokenEvent(pack, pack.ConnectNotify, &pack.ConnectionToken.CompletionToken.Event);
  if (!EFI_ERROR(status))
    status = CreateTokenEvent(pack, pack.TransmitNotify, &pack.TransmitToken.CompletionToken.Event);
  if (!EFI_ERROR(status))
    status = CreateTokenEvent(pack, pack.ReceiveNotify, &pack.ReceiveToken.CompletionToken.Event);
  pack.TxData.Push = 1;
  pack.TxData.Urgent = 0;
  if (!EFI_ERROR(status)) {
    pack.RxBuffer = static_cast<uint8_t*>(platform::AllocatePoolChecked(kTcpReceiveBufferSize));
    if (pack.RxBuffer == nullptr) status = EFI_OUT_OF_RESOURCES;
  }
  if (!EFI_ERROR(status)) {
    pack.RxData.DataLength = kTcpReceiveBufferSize;
    pack.RxData.FragmentCount = 1;
    pack.RxData.FragmentTable[0] = {kTcpReceiveBufferSize, pack.RxBuffer};
    pack.ReceiveToken.Packet.RxData = &pack.RxData;
    pack.ReceiveToken.CompletionToken.Status = EFI_NOT_READY;
    pack.CloseToken.AbortOnClose = 0;
    status = CreateTokenEvent(pack, pack.CloseNotify, &pack.CloseToken.CompletionToken.Event);
  }
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "InitializeInstanceData() error, close events\n");
    platform::FreePoolMemory(pack.RxBuffer);
    pack.RxBuffer = nullptr;
    CloseTcpEvents(pack);
  }
  return status;
}

EFI_STATUS TCP_Configure(EFI_TCP4_CONFIG_DATA** config) {
  TCP4_PACK& pack = *CurrentTcp4Pack;
  auto* data = static_cast<EFI_TCP4_CONFIG_DATA*>(
      platform::AllocatePoolChecked(sizeof(EFI_TCP4_CONFIG_DATA)));
  auto* option =
      static_cast<EFI_TCP4_OPTION*>(platform::AllocatePoolChecked(sizeof(EFI_TCP4_OPTION)));
  if (data == nullptr || option == nullptr) {
    platform::FreePoolMemory(data);
    platform::FreePoolMemory(option);
    return EFI_OUT_OF_RESOURCES;
  }
  *config = data;
  data->TimeToLive = 128;
  EFI_TCP4_ACCESS_POINT& point = data->AccessPoint;
  point.StationAddress = pack.StationAddress;
  point.SubnetMask = pack.SubnetMask;
  point.RemoteAddress = ResolvedAddress;
  point.RemotePort = pack.RemotePort;
  point.ActiveFlag = 1;
  *option = EFI_TCP4_OPTION{.ReceiveBufferSize = 65535,
                            .SendBufferSize = 65535,
                            .MaxSynBackLog = 5,
                            .ConnectionTimeout = 15,
                            .DataRetries = 12,
                            .FinTimeout = 2,
                            .TimeWaitTimeout = 1,
                            .KeepAliveProbes = 6,
                            .KeepAliveTime = 7200,
                            .KeepAliveInterval = 30,
                            .EnableNagle = 1,
                            .EnableTimeStamp = 0,
                            .EnableWindowScaling = 0,
                            .EnableSelectiveAck = 0,
                            .EnablePathMtuDiscovery = 0};
  data->ControlOption = option;
  const uint8_t* remote = point.RemoteAddress.Addr;
  NET_DebugPrint(kNetTraceAll, "RemoteAddr = %d.%d.%d.%d \n", remote[0], remote[1], remote[2],
                 remote[3]);
  NET_DebugPrint(kNetTraceAll, "RemotePort = %d\n", point.RemotePort);
  EFI_STATUS status = pack.Tcp4->Configure(pack.Tcp4, data);
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "TCP Configure Fail\n");
  return status;
}

// Does not wait for the segment to leave: the caller polls. Returns the completion status when
// the token already completed, otherwise Transmit's own status.
EFI_STATUS HttpTransmit(const char* request) {
  TCP4_PACK& pack = *CurrentTcp4Pack;
  NET_DebugPrint(kNetTraceAll, "TransferData = %a\n", request);
  auto length = static_cast<uint32_t>(std::strlen(request));
  pack.TxData.DataLength = length;
  NET_DebugPrint(kNetTraceAll, "Tcp4pack->TxData.DataLength = %d\n", length);
  pack.TxData.FragmentCount = 1;
  pack.TxData.FragmentTable[0] = {length, const_cast<char*>(request)};
  pack.TransmitToken.Packet.TxData = &pack.TxData;
  pack.TransmitToken.CompletionToken.Status = EFI_NOT_READY;
  // A completion left over from the previous request must not answer for this one.
  pack.TxFlag = 0;
  EFI_STATUS status = pack.Tcp4->Transmit(pack.Tcp4, &pack.TransmitToken);
  NET_DebugPrint(kNetTraceAll, "HttpTransmit Status = %r\n", status);
  if (EFI_ERROR(status) || pack.TxFlag == 0) return status;
  NET_DebugPrint(kNetTraceAll, "Tcp4pack->TxFlag set\n");
  pack.TxFlag = 0;
  NET_DebugPrint(kNetTraceAll, "Tcp4pack->TransmitToken.CompletionToken.Status = %X\n",
                 pack.TransmitToken.CompletionToken.Status);
  return pack.TransmitToken.CompletionToken.Status;
}

}  // namespace net
