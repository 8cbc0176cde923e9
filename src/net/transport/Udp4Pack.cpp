#include "net/transport/Udp4Pack.h"

#include "net/trace/NetDebugPrint.h"
#include "net/transport/Endpoints.h"
#include "net/transport/TimedWait.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace net {

UDP4_PACK* CurrentUdp4Pack = nullptr;

void EFIAPI UDP_Transmit_Notify(EFI_EVENT /*event*/, void* context) {
  static_cast<UDP4_PACK*>(context)->TxFlag = 1;
}

void EFIAPI UDP_Receive_Notify(EFI_EVENT /*event*/, void* context) {
  static_cast<UDP4_PACK*>(context)->RxFlag = 1;
}

EFI_STATUS UDP_Open(EFI_HANDLE agent) {
  UDP4_PACK& pack = *CurrentUdp4Pack;
  EFI_BOOT_SERVICES& bs = platform::BootServices();
  NET_DebugPrint(kNetTraceAll, "Locate Udp4 Binding Protocol\n");
  EFI_STATUS status = bs.HandleProtocol(NetDeviceHandle, &EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID,
                                        reinterpret_cast<void**>(&pack.Udp4ServiceBinding));
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Locate Udp4 Binding Protocol Fail\n");
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Create Udp Instance\n");
  status = pack.Udp4ServiceBinding->CreateChild(pack.Udp4ServiceBinding, &pack.UdpInstanceHandle);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Create Udp Instance Fail\n");
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Udp4pack->UdpInstanceHandle=%x\n", pack.UdpInstanceHandle);
  NET_DebugPrint(kNetTraceAll, "Open Udp Protocol\n");
  status = bs.OpenProtocol(pack.UdpInstanceHandle, &EFI_UDP4_PROTOCOL_GUID,
                           reinterpret_cast<void**>(&pack.Udp4), agent, pack.UdpInstanceHandle,
                           EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status))
    NET_DebugPrint(kNetTraceAll, "Open Udp Protocol Fail Status = %r\n", status);
  return status;
}

EFI_STATUS UDP_Close(EFI_HANDLE agent) {
  UDP4_PACK& pack = *CurrentUdp4Pack;
  NET_DebugPrint(kNetTraceAll, "Debug: Close UDP4 Protocol\n");
  EFI_STATUS status = platform::BootServices().CloseProtocol(
      pack.UdpInstanceHandle, &EFI_UDP4_PROTOCOL_GUID, agent, pack.UdpInstanceHandle);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "gBS->CloseProtocol(Udp4) = %r\n", status);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Debug: Destroy child\n");
  status = pack.Udp4ServiceBinding->DestroyChild(pack.Udp4ServiceBinding, pack.UdpInstanceHandle);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "UdpSb->DestroyChild() = %r\n", status);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Debug: Destroy child success\n");
  pack.Udp4 = nullptr;
  pack.UdpInstanceHandle = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS InitializeInstanceData(UDP4_PACK& pack) {
  EFI_BOOT_SERVICES& bs = platform::BootServices();
  EFI_STATUS status = bs.CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, pack.TransmitNotify, &pack,
                                     &pack.TransmitToken.Event);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "CreateEvent TransmitCallback error, Status = %r\n", status);
  } else {
    status = bs.CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, pack.ReceiveNotify, &pack,
                            &pack.ReceiveToken.Event);
    if (EFI_ERROR(status))
      NET_DebugPrint(kNetTraceAll, "CreateEvent ReceiveCallback error, Status = %r\n", status);
  }
  if (!EFI_ERROR(status)) {
    pack.RxBuffer = static_cast<uint8_t*>(platform::AllocatePoolChecked(kUdpReceiveBufferSize));
    if (pack.RxBuffer == nullptr) {
      status = EFI_OUT_OF_RESOURCES;
      NET_DebugPrint(kNetTraceAll, "CreateEvent FragmentBuffer error, Status = %r\n", status);
    }
  }
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "InitializeInstanceData() error, close events\n");
    if (pack.ReceiveToken.Event != nullptr) bs.CloseEvent(pack.ReceiveToken.Event);
    if (pack.TransmitToken.Event != nullptr) bs.CloseEvent(pack.TransmitToken.Event);
    pack.ReceiveToken.Event = pack.TransmitToken.Event = nullptr;
    return status;
  }
  pack.RxData.DataLength = kUdpReceiveBufferSize;
  pack.RxData.FragmentCount = 1;
  pack.RxData.FragmentTable[0] = {kUdpReceiveBufferSize, pack.RxBuffer};
  pack.ReceiveToken.Packet.RxData = &pack.RxData;
  pack.ReceiveToken.Status = EFI_NOT_READY;
  return EFI_SUCCESS;
}

EFI_STATUS UDP_Configure(EFI_UDP4_CONFIG_DATA** config) {
  UDP4_PACK& pack = *CurrentUdp4Pack;
  auto* data = static_cast<EFI_UDP4_CONFIG_DATA*>(
      platform::AllocatePoolChecked(sizeof(EFI_UDP4_CONFIG_DATA)));
  if (data == nullptr) return EFI_OUT_OF_RESOURCES;
  *config = data;
  data->AcceptBroadcast = 1;
  data->AllowDuplicatePort = 1;
  data->TimeToLive = 64;
  data->StationAddress = pack.StationAddress;
  data->SubnetMask = pack.SubnetMask;
  data->RemoteAddress = pack.RemoteAddress;
  data->RemotePort = pack.RemotePort;
  const uint8_t* mask = pack.SubnetMask.Addr;
  NET_DebugPrint(kNetTraceAll, "SubnetMask = %d.%d.%d.%d \n", mask[0], mask[1], mask[2], mask[3]);
  if (pack.Udp4SessionData == nullptr) {
    NET_DebugPrint(kNetTraceAll, "ORVE NetHTTPFun warning:Udp4SessionData=NULL!!\n");
  } else {
    pack.Udp4SessionData->SourceAddress = pack.StationAddress;
    pack.Udp4SessionData->DestinationAddress = pack.RemoteAddress;
    pack.Udp4SessionData->DestinationPort = kDnsPort;
  }
  EFI_STATUS status = pack.Udp4->Configure(pack.Udp4, data);
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "UDP Configure Fail\n");
  return status;
}

EFI_STATUS DNSTransmit(uint8_t* data, uint32_t length) {
  UDP4_PACK& pack = *CurrentUdp4Pack;
  NET_DebugPrint(kNetTraceAll, "DNS TransferData = ");
  for (uint32_t i = 0; i < length; ++i) NET_DebugPrint(kNetTraceAll, "%x ", data[i]);
  NET_DebugPrint(kNetTraceAll, "\n");
  NET_DebugPrint(kNetTraceAll, "Udp4Pack->TxData.DataLength = %d\n", length);
  pack.TxData.UdpSessionData = pack.Udp4SessionData;
  pack.TxData.GatewayAddress = nullptr;
  pack.TxData.DataLength = length;
  pack.TxData.FragmentCount = 1;
  pack.TxData.FragmentTable[0] = {length, data};
  pack.TransmitToken.Packet.TxData = &pack.TxData;
  pack.TransmitToken.Status = EFI_NOT_READY;
  pack.TxFlag = 0;
  EFI_STATUS status = pack.Udp4->Transmit(pack.Udp4, &pack.TransmitToken);
  if (EFI_ERROR(status)) return status;
  status = WaitWhilePending([&] { return pack.TransmitToken.Status == EFI_NOT_READY; },
                            [&] {
                              pack.Udp4->Poll(pack.Udp4);
                              NET_DebugPrint(kNetTraceAll, "Udp4Pack->TransmitToken.Status = %r\n",
                                             pack.TransmitToken.Status);
                            });
  if (pack.TxFlag != 0) {
    NET_DebugPrint(kNetTraceAll, "Udp4Pack->TxFlag set\n");
    status = pack.TransmitToken.Status;
    pack.TxFlag = 0;
    NET_DebugPrint(kNetTraceAll, "Udp4Pack->TransmitToken.Status = %r\n", status);
  }
  return status;
}

EFI_STATUS UDPReceive() {
  UDP4_PACK& pack = *CurrentUdp4Pack;
  NET_DebugPrint(kNetTraceAll, "UDPReceive()\n");
  pack.ReceiveToken.Status = EFI_NOT_READY;
  EFI_STATUS status = pack.Udp4->Receive(pack.Udp4, &pack.ReceiveToken);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "DNSReceive failed: %r\n", status);
    return status;
  }
  status = WaitWhilePending(
      [&] { return pack.RxFlag == 0 && pack.ReceiveToken.Status == EFI_NOT_READY; },
      [&] {
        pack.Udp4->Poll(pack.Udp4);
        NET_DebugPrint(kNetTraceAll, "Udp4pack->ReceiveToken.Status = %r\n",
                       pack.ReceiveToken.Status);
      });
  if (status == EFI_TIMEOUT) {
    // Take the reception back, so that a late reply cannot complete it behind the caller's back.
    pack.Udp4->Cancel(pack.Udp4, &pack.ReceiveToken);
    pack.RxFlag = 0;
  }
  return status;
}

}  // namespace net
