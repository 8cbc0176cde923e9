#include "net/dns/NetDnsProtocol.h"

#include <array>
#include <cstring>

#include "BuildSettings.h"
#include "net/dns/DnsMessage.h"
#include "net/trace/NetDebugPrint.h"
#include "net/transport/Endpoints.h"
#include "net/transport/Routes.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace net {

EFI_IPv4_ADDRESS DnsStationAddress = {};
EFI_IPv4_ADDRESS DnsServerAddress = {};

uint32_t RandomFromTime(const EFI_TIME& time) {
  uint32_t packed = (static_cast<uint32_t>(255 - time.Hour) << 24) |
                    (static_cast<uint32_t>(time.Day) << 16) |
                    (static_cast<uint32_t>(time.Minute) << 8) | time.Second;
  return packed ^ (static_cast<uint32_t>(time.Year) << 7) ^ time.Nanosecond;
}

uint32_t NET_RandomFromTime() {
  EFI_TIME now{};
  platform::RuntimeServices().GetTime(&now, nullptr);
  return RandomFromTime(now);
}

EFI_STATUS DNS_Route(EFI_IP4_IPCONFIG_DATA& record) {
  NET_DebugPrint(kNetTraceAll, "DNS Route\n");
  EFI_UDP4_PROTOCOL* udp = CurrentUdp4Pack->Udp4;
  return AddGatewayRoutes(record, "Udp Add Route Fail, Status = %r\n", [&](EFI_IP4_ROUTE_TABLE& e) {
    return udp->Routes(udp, 0, &e.SubnetAddress, &e.SubnetMask, &e.GatewayAddress);
  });
}

namespace {

void TraceBytes(const char* title, std::span<const uint8_t> bytes) {
  NET_DebugPrint(kNetTraceAll, title);
  for (uint8_t byte : bytes) NET_DebugPrint(kNetTraceAll, "%x ", byte);
  NET_DebugPrint(kNetTraceAll, "\n");
}

EFI_STATUS EFIAPI DnsDeviceHandle(NET_DNS_PROTOCOL* /*self*/, UINTN* count, EFI_HANDLE** handles) {
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID, nullptr, count, handles);
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "DNS : Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI DnsInit(NET_DNS_PROTOCOL* self, DNS_DATA** context,
                          EFI_IPv4_ADDRESS* subnetMask) {
  NET_DebugPrint(kNetTraceAll, "DNS Init Start\n");
  if (self == nullptr || context == nullptr || subnetMask == nullptr) return EFI_INVALID_PARAMETER;
  auto* dns = static_cast<DNS_DATA*>(platform::AllocatePoolChecked(sizeof(DNS_DATA)));
  if (dns == nullptr) {
    NET_DebugPrint(kNetTraceAll, "Allocate memory fail\n");
    return EFI_OUT_OF_RESOURCES;
  }
  auto* pack = static_cast<UDP4_PACK*>(platform::AllocatePoolChecked(sizeof(UDP4_PACK)));
  auto* session = static_cast<EFI_UDP4_SESSION_DATA*>(
      platform::AllocatePoolChecked(sizeof(EFI_UDP4_SESSION_DATA)));
  if (pack == nullptr || session == nullptr) {
    platform::FreePoolMemory(session);
    platform::FreePoolMemory(pack);
    platform::FreePoolMemory(dns);
    return EFI_OUT_OF_RESOURCES;
  }
  pack->TransmitNotify = UDP_Transmit_Notify;
  pack->ReceiveNotify = UDP_Receive_Notify;
  pack->RemotePort = kDnsPort;
  pack->Udp4SessionData = session;
  pack->StationAddress = DnsStationAddress;
  pack->SubnetMask = *subnetMask;
  pack->RemoteAddress = DnsServerAddress;
  CurrentUdp4Pack = pack;
  dns->Udp4Pack = pack;
  dns->ImageHandle = self->ImageHandle;
  dns->DriverHandle = self->DriverHandle;
  *context = dns;
  return EFI_SUCCESS;
}

EFI_STATUS OpenAndConfigure(DNS_DATA& dns) {
  EFI_STATUS status = UDP_Open(dns.ImageHandle);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Open Udp4 Protocol Fail\n");
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Initialize UDP4 Instance Data\n");
  status = InitializeInstanceData(*dns.Udp4Pack);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Initialize UDP4 Instance Data Fail\n");
    UDP_Close(dns.ImageHandle);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Configure UDP4 Instance\n");
  status = UDP_Configure(&dns.Udp4CfgData);
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "Configure UDP4 Instance Fail\n");
  return status;
}

EFI_STATUS EFIAPI DnsConnect(NET_DNS_PROTOCOL* /*self*/, EFI_HANDLE controller,
                             EFI_IP4_IPCONFIG_DATA* record, DNS_DATA* context) {
  if (controller == nullptr) return EFI_ABORTED;
  if (context == nullptr || context->Udp4Pack != CurrentUdp4Pack) return EFI_INVALID_PARAMETER;
  NET_DebugPrint(kNetTraceAll, "DNS Connect start\n");
  context->Ip4Config = record;
  NET_DebugPrint(kNetTraceAll, "Open UDP4 Protocol\n");
  NetDeviceHandle = controller;
  NET_DebugPrint(kNetTraceAll, "DeviceHandle=%x\n", controller);
  EFI_STATUS status = OpenAndConfigure(*context);
  if (EFI_ERROR(status)) return status;
  if (record != nullptr) {
    status = DNS_Route(*record);
    if (EFI_ERROR(status)) {
      NET_DebugPrint(kNetTraceAll, "DNS add route table fail\n");
      return status;
    }
  }
  EFI_UDP4_PROTOCOL* udp = context->Udp4Pack->Udp4;
  status = udp->GetModeData(udp, context->Udp4CfgData, nullptr, nullptr, nullptr);
  if (EFI_ERROR(status)) return status;
  context->Udp4Pack->Udp4SessionData->SourcePort = context->Udp4CfgData->StationPort;
  NET_DebugPrint(kNetTraceAll, "DNSptr->Udp4CfgData->StationPort=%d\n",
                 context->Udp4CfgData->StationPort);
  return EFI_SUCCESS;
}

// The reply as the UDP service delivered it: its first fragment, within the datagram's length.
std::span<const uint8_t> ReceivedReply(const EFI_UDP4_RECEIVE_DATA* data) {
  if (data == nullptr || data->FragmentCount == 0 ||
      data->FragmentTable[0].FragmentBuffer == nullptr)
    return {};
  uint32_t length = std::min(data->DataLength, data->FragmentTable[0].FragmentLength);
  return {static_cast<const uint8_t*>(data->FragmentTable[0].FragmentBuffer), length};
}

// Receives the reply and checks it against `query`.
EFI_STATUS ReceiveAnswer(std::span<const uint8_t> query) {
  UDP4_PACK& pack = *CurrentUdp4Pack;
  NET_DebugPrint(kNetTraceAll, "DNS Receive\n");
  EFI_STATUS status = UDPReceive();
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "DNS Receive Fail: %r\n", status);
    return status;
  }
  // The reception ended without its notify: nothing was received, and nothing was resolved.
  if (pack.RxFlag == 0) return EFI_NO_RESPONSE;
  NET_DebugPrint(kNetTraceAll, "UDP DEBUG: Rx Flag is set\n");
  pack.RxFlag = 0;
  status = pack.ReceiveToken.Status;
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Fail x\n");
    return status;
  }
  EFI_UDP4_RECEIVE_DATA* data = pack.ReceiveToken.Packet.RxData;
  std::span<const uint8_t> reply = ReceivedReply(data);
  NET_DebugPrint(kNetTraceAll, "RxData size = %d\n", reply.size());
  TraceBytes("RxData = ", reply);
  DnsReplyCheck check = CheckDnsReply(reply, query);
  // The datagram goes back to the UDP service once it has been read.
  if (data != nullptr && data != &pack.RxData && data->RecycleSignal != nullptr)
    platform::BootServices().SignalEvent(data->RecycleSignal);
  if (check.verdict != DnsReplyVerdict::Accepted) {
    NET_DebugPrint(kNetTraceAll, DnsVerdictTrace(check.verdict));
    return kDnsReplyRejected;
  }
  ResolvedAddress = check.address;
  const uint8_t* a = ResolvedAddress.Addr;
  NET_DebugPrint(kNetTraceAll, "RemoteIP = %d.%d.%d.%d\n", a[0], a[1], a[2], a[3]);
  return EFI_SUCCESS;
}

EFI_STATUS Resolve(DNS_DATA* context, std::string_view host, const char* idTrace) {
  if (context == nullptr || context->Udp4Pack != CurrentUdp4Pack ||
      CurrentUdp4Pack->Udp4 == nullptr)
    return EFI_INVALID_PARAMETER;
  context->TransactionID = static_cast<uint16_t>(NET_RandomFromTime());
  NET_DebugPrint(kNetTraceAll, idTrace, context->TransactionID);
  std::array<uint8_t, kDnsQueryBufferSize> query{};
  auto length = BuildDnsQuery(context->TransactionID, host, query);
  if (!length) {
    NET_DebugPrint(kNetTraceAll, "DNS host name does not fit a query\n");
    return EFI_INVALID_PARAMETER;
  }
  EFI_STATUS status = DNSTransmit(query.data(), static_cast<uint32_t>(*length));
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "DNSTransmit Fail\n");
    return status;
  }
  return ReceiveAnswer(std::span<const uint8_t>(query.data(), *length));
}

EFI_STATUS EFIAPI DnsGetIpByName(NET_DNS_PROTOCOL* /*self*/, DNS_DATA* context, const char* host) {
  if (host == nullptr) return EFI_INVALID_PARAMETER;
  return Resolve(context, host, "DNS_GetIPbyName TransactionID = %X\n");
}

EFI_STATUS EFIAPI DnsGetIdxIpByName(NET_DNS_PROTOCOL* /*self*/, DNS_DATA* context) {
  // The setting is ASCII by contract; anything else cannot be a host name.
  std::array<char, kDnsQueryBufferSize> host{};
  if (build::kUpdateServerHost.size() >= host.size()) return EFI_INVALID_PARAMETER;
  for (size_t i = 0; i < build::kUpdateServerHost.size(); ++i) {
    char16_t c = build::kUpdateServerHost[i];
    if (c > 0x7F) return EFI_INVALID_PARAMETER;
    host[i] = static_cast<char>(c);
  }
  return Resolve(context, std::string_view(host.data(), build::kUpdateServerHost.size()),
                 "DNS_GetIdxIPbyName TransactionID = %X\n");
}

}  // namespace

constinit NET_DNS_PROTOCOL gNetDns = {nullptr,    nullptr,        DnsDeviceHandle,  DnsInit,
                                      DnsConnect, DnsGetIpByName, DnsGetIdxIpByName};

}  // namespace net
