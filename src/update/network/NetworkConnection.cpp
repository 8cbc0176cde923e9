#include "update/network/NetworkConnection.h"

#include <algorithm>
#include <optional>

#include "net/Ipv4Text.h"
#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace update {
namespace {

using net::kNetTraceAll;
using net::NET_DebugPrint;

constexpr EFI_IPv4_ADDRESS kHostMask = {{255, 255, 255, 255}};

// A device list as an interface's DeviceHandle returns it: owned here, freed on every path.
struct DeviceList {
  UINTN count = 0;
  platform::PoolPtr<EFI_HANDLE> handles;

  EFI_HANDLE At(size_t index) const { return index < count ? handles.get()[index] : nullptr; }
};

// The interfaces were checked when the bring-up began.
template <typename Protocol, typename Lister>
EFI_STATUS ListDevices(Protocol* protocol, Lister lister, DeviceList& out) {
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = lister(protocol, &out.count, &handles);
  out.handles.reset(handles);
  if (!EFI_ERROR(status) && out.count == 0) status = EFI_NOT_FOUND;
  return status;
}

// The lease's route table is pool memory of the cable interface; the fixed address's is ours.
void ClearRecord(NetworkConnection& c) {
  if (c.record.RouteTable != &c.fixedRoute) platform::FreePoolMemory(c.record.RouteTable);
  c.record = {};
}

EFI_STATUS StartDhcp(NetworkConnection& c) {
  DeviceList devices;
  EFI_STATUS status = ListDevices(c.cable, c.cable->DeviceHandle, devices);
  if (EFI_ERROR(status)) return status;
  ClearRecord(c);
  c.controllerIndex = 0;
  status = c.cable->Start(c.cable, devices.At(0), &c.record, nullptr);
  if (EFI_ERROR(status) && devices.count == 2) {
    c.controllerIndex = 1;
    status = c.cable->Start(c.cable, devices.At(1), &c.record, nullptr);
  }
  return status;
}

// The account fields narrowed to the PPPoE client's ASCII; more than it holds is refused.
bool NarrowLogin(const std::array<char16_t, kNetworkTextFieldLength>& text,
                 char (&out)[net::kPppoeLoginFieldSize]) {
  size_t length = 0;
  while (length < text.size() && text[length] != u'\0') ++length;
  if (length > kPppoeLoginLength) return false;
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
  out[length] = '\0';
  return true;
}

// One PPPoE attempt on device `index`: a fresh context replaces the previous one.
EFI_STATUS InitPppoe(NetworkConnection& c, const DeviceList& devices, uint8_t index) {
  if (c.pppoe != nullptr) {
    c.pppoeProtocol->Stop(c.pppoeProtocol, c.pppoe);
    net::ReleasePppoeContext(c.pppoe);
    c.pppoe = nullptr;
  }
  c.controllerIndex = index;
  return c.pppoeProtocol->PPPOEInit(c.pppoeProtocol, devices.At(index), &c.pppoe, &c.pppoeConfig);
}

// PPPoE up to an open IPCP: the failure to show, or none. Fills the station address and the
// name server.
std::optional<NetworkFailure> StartPppoe(NetworkConnection& c, EFI_IPv4_ADDRESS& dnsServer) {
  DeviceList devices;
  if (EFI_ERROR(ListDevices(c.pppoeProtocol, c.pppoeProtocol->DeviceHandle, devices)))
    return NetworkFailure::ConnectionFailed;
  c.pppoeConfig = {};
  if (!NarrowLogin(c.account, c.pppoeConfig.Login_Name) ||
      !NarrowLogin(c.password, c.pppoeConfig.Login_Password)) {
    NET_DebugPrint(kNetTraceAll, "PPPoE account or password longer than %d characters\n",
                   static_cast<int>(kPppoeLoginLength));
    return NetworkFailure::ConnectionFailed;
  }
  bool two = devices.count == 2;
  EFI_STATUS status = InitPppoe(c, devices, 0);
  if (EFI_ERROR(status) && two) status = InitPppoe(c, devices, 1);
  if (EFI_ERROR(status)) return NetworkFailure::ConnectionFailed;

  status = c.pppoeProtocol->Discovery(c.pppoeProtocol, c.pppoe);
  if (EFI_ERROR(status)) {
    if (!two) return NetworkFailure::ConnectionFailed;
    if (EFI_ERROR(InitPppoe(c, devices, 1))) return NetworkFailure::ConnectionFailed;
    status = c.pppoeProtocol->Discovery(c.pppoeProtocol, c.pppoe);
    if (EFI_ERROR(status)) return NetworkFailure::LinkStopped;
  }
  status = c.pppoeProtocol->Session(c.pppoeProtocol, c.pppoe, &c.stationAddress, &dnsServer);
  if (EFI_ERROR(status)) {
    if (!two) return NetworkFailure::LinkStopped;
    if (EFI_ERROR(InitPppoe(c, devices, 1))) return NetworkFailure::ConnectionFailed;
    if (EFI_ERROR(c.pppoeProtocol->Discovery(c.pppoeProtocol, c.pppoe)))
      return NetworkFailure::LinkStopped;
    status = c.pppoeProtocol->Session(c.pppoeProtocol, c.pppoe, &c.stationAddress, &dnsServer);
    if (EFI_ERROR(status)) return NetworkFailure::LinkStopped;
  }
  c.subnetMask = kHostMask;
  return std::nullopt;
}

EFI_IPv4_ADDRESS FixedAddress(const NetworkConnection& c, FixedIpField field) {
  // The address goes through the same "%d.%d.%d.%d" text and parser as a typed one would.
  char16_t text[4 * 7] = {};
  size_t length = 0;
  for (size_t part = 0; part < 4; ++part) {
    if (part > 0) text[length++] = u'.';
    int value = c.octets[field * 4 + part];
    if (value < 0) {
      text[length++] = u'-';
      value = -value;
    }
    char16_t digits[6];
    size_t count = 0;
    do {
      digits[count++] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) text[length++] = digits[--count];
  }
  EFI_IPv4_ADDRESS address{};
  c.httpProtocol->StrToIPv4(text, &address);
  return address;
}

void ApplyFixedIp(NetworkConnection& c, EFI_IPv4_ADDRESS& dnsServer) {
  c.stationAddress = FixedAddress(c, kFixedIpAddress);
  c.subnetMask = FixedAddress(c, kFixedIpMask);
  EFI_IPv4_ADDRESS gateway = FixedAddress(c, kFixedIpGateway);
  dnsServer = FixedAddress(c, kFixedIpDns);
  ClearRecord(c);
  c.fixedRoute = {{}, {}, gateway};
  c.record = {c.stationAddress, c.subnetMask, 1, &c.fixedRoute};
}

// The record handed to DNS and HTTP: the lease's or the entered one; none on a PPPoE link.
EFI_IP4_IPCONFIG_DATA* LinkRecord(NetworkConnection& c) {
  return c.mode == NetworkMode::Pppoe ? nullptr : &c.record;
}

// A DNS A query for the host; a time-out is retried twice against the built-in resolver.
EFI_STATUS Resolve(NetworkConnection& c, EFI_HANDLE device, EFI_IPv4_ADDRESS mask,
                   bool& setupFailed) {
  setupFailed = false;
  for (int timeouts = 0;; ++timeouts) {
    net::DNS_DATA* context = nullptr;
    EFI_STATUS status = c.dns->DNSInit(c.dns, &context, &mask);
    if (!EFI_ERROR(status)) status = c.dns->DNSConnect(c.dns, device, LinkRecord(c), context);
    if (EFI_ERROR(status)) {
      setupFailed = true;
      return status;
    }
    status = c.dns->GetIPbyName(c.dns, context, c.hostName.data());
    // A reply that did not answer the query resolved nothing.
    if (status == net::kDnsReplyRejected) return EFI_NOT_FOUND;
    if (status != EFI_TIMEOUT || timeouts >= 2) return status;
    net::DnsServerAddress = net::BuiltInResolverAddress();
  }
}

EFI_STATUS ConnectHttp(NetworkConnection& c) {
  DeviceList devices;
  EFI_STATUS status = ListDevices(c.httpProtocol, c.httpProtocol->DeviceHandle, devices);
  if (EFI_ERROR(status)) return status;
  if (c.mode == NetworkMode::Dhcp) {
    c.stationAddress = c.record.StationAddress;
    c.subnetMask = c.record.SubnetMask;
  }
  if (c.http != nullptr && !c.connected) {
    gNetHttp.HTTPptr = nullptr;
    gNetDownload.HTTPptr = nullptr;
    ReleaseHttpContext(c.http);
    c.http = nullptr;
  }
  HTTP_DATA* context = nullptr;
  status = c.httpProtocol->HTTPInit(c.httpProtocol, &context, c.stationAddress, c.subnetMask);
  if (EFI_ERROR(status)) return status;
  c.http = context;
  return c.httpProtocol->HTTPConnect(c.httpProtocol, devices.At(c.controllerIndex), LinkRecord(c),
                                     context);
}

void StopLink(NetworkConnection& c, NetworkMode mode) {
  if (mode == NetworkMode::Dhcp && c.cable != nullptr) c.cable->Stop(c.cable);
  if (mode == NetworkMode::Pppoe && c.pppoe != nullptr && c.pppoeProtocol != nullptr)
    c.pppoeProtocol->Stop(c.pppoeProtocol, c.pppoe);
}

template <typename Protocol>
EFI_STATUS OpenByDriver(EFI_HANDLE handle, const EFI_GUID& guid, EFI_HANDLE image, Protocol*& out) {
  void* interface = nullptr;
  EFI_STATUS status = platform::BootServices().OpenProtocol(handle, &guid, &interface, image,
                                                            handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
  // Opened once before by this driver: the interface is the same.
  if (status == EFI_ALREADY_STARTED && interface != nullptr) status = EFI_SUCCESS;
  out = EFI_ERROR(status) ? nullptr : static_cast<Protocol*>(interface);
  return status;
}

}  // namespace

NetworkConnection& CurrentNetworkConnection() {
  static NetworkConnection connection;
  return connection;
}

int16_t ClampFixedIpOctet(size_t index, int value) {
  bool leading = index % 4 == 0 && index / 4 != kFixedIpMask;
  int limit = leading ? 223 : 255;
  return static_cast<int16_t>(std::clamp(value, 0, limit));
}

EFI_STATUS InstallNetworkProtocols(NetworkConnection& c, EFI_HANDLE image) {
  EFI_STATUS status = platform::BootServices().InstallMultipleProtocolInterfaces(
      &c.networkHandle, &net::NET_DNS_PROTOCOL_GUID, &net::gNetDns, &NET_HTTP_PROTOCOL_GUID,
      &gNetHttp, &net::NET_PPPOE_PROTOCOL_GUID, &net::gNetPppoe, &net::NET_CABLE_PROTOCOL_GUID,
      &net::gNetCable, &NET_DOWNLOAD_PROTOCOL_GUID, &gNetDownload, nullptr);
  // A later call finds them installed already; the handle stays the one of the first.
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "Install network protocols = %r\n", status);
  net::gNetPppoe.ImageHandle = image;
  net::gNetPppoe.DriverHandle = c.networkHandle;
  gNetHttp.ImageHandle = image;
  gNetHttp.DriverHandle = c.networkHandle;
  net::gNetDns.ImageHandle = image;
  net::gNetDns.DriverHandle = c.networkHandle;
  net::gNetCable.ImageHandle = image;
  EFI_HANDLE handle = c.networkHandle;
  OpenByDriver(handle, net::NET_CABLE_PROTOCOL_GUID, image, c.cable);
  OpenByDriver(handle, net::NET_PPPOE_PROTOCOL_GUID, image, c.pppoeProtocol);
  OpenByDriver(handle, net::NET_DNS_PROTOCOL_GUID, image, c.dns);
  OpenByDriver(handle, NET_HTTP_PROTOCOL_GUID, image, c.httpProtocol);
  return OpenByDriver(handle, NET_DOWNLOAD_PROTOCOL_GUID, image, c.download);
}

EFI_STATUS StartNetwork(NetworkConnection& c, NetworkPage& page) {
  if (c.cable == nullptr || c.pppoeProtocol == nullptr || c.dns == nullptr ||
      c.httpProtocol == nullptr || c.download == nullptr) {
    ShowNetworkFailure(c, page, NetworkFailure::ConnectionFailed);
    return EFI_NOT_STARTED;
  }
  EFI_IPv4_ADDRESS dnsServer = net::BuiltInResolverAddress();
  EFI_IPv4_ADDRESS dnsMask = kHostMask;
  switch (c.mode) {
    case NetworkMode::Dhcp:
      if (EFI_STATUS status = StartDhcp(c); EFI_ERROR(status)) {
        ShowNetworkFailure(c, page, NetworkFailure::ConnectionFailed);
        return status;
      }
      net::DnsStationAddress = c.record.StationAddress;
      dnsMask = c.record.SubnetMask;
      break;
    case NetworkMode::Pppoe:
      if (auto failure = StartPppoe(c, dnsServer)) {
        ShowNetworkFailure(c, page, *failure);
        return EFI_ABORTED;
      }
      net::DnsStationAddress = c.stationAddress;
      break;
    case NetworkMode::FixedIp:
      ApplyFixedIp(c, dnsServer);
      net::DnsStationAddress = c.stationAddress;
      dnsMask = c.subnetMask;
      break;
    case NetworkMode::None:
      return EFI_INVALID_PARAMETER;
  }
  net::DnsServerAddress = dnsServer;

  DeviceList dnsDevices;
  EFI_STATUS status = ListDevices(c.dns, c.dns->DNSDeviceHandle, dnsDevices);
  if (EFI_ERROR(status)) {
    ShowNetworkFailure(c, page, NetworkFailure::LinkStopped);
    return status;
  }
  bool setupFailed = false;
  status = Resolve(c, dnsDevices.At(c.controllerIndex), dnsMask, setupFailed);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Resolve %a = %r\n", c.hostName.data(), status);
    if (c.mode == NetworkMode::FixedIp && !setupFailed) return status;
    ShowNetworkFailure(c, page, NetworkFailure::LinkStopped);
    return status;
  }

  status = ConnectHttp(c);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "HTTP connect = %r\n", status);
    ShowNetworkFailure(c, page, NetworkFailure::LinkStopped);
    return status;
  }
  gNetHttp.HTTPptr = c.http;
  gNetDownload.HTTPptr = c.http;
  if (status != EFI_SUCCESS) return status;  // a warning
  c.connected = true;
  c.connectedMode = c.mode;
  return EFI_SUCCESS;
}

void ShowNetworkFailure(NetworkConnection& c, NetworkPage& page, NetworkFailure kind) {
  NetworkMessage message = NetworkMessage::ConnectionFailed;
  bool stop = false;
  switch (kind) {
    case NetworkFailure::ConnectionFailed:
      break;
    case NetworkFailure::IndexNotFound:
    case NetworkFailure::DownloadFailed:
      message = NetworkMessage::FileNotFound;
      stop = true;
      break;
    case NetworkFailure::LinkStopped:
      stop = true;
      break;
    case NetworkFailure::UpToDate:
      message = NetworkMessage::UpToDate;
      break;
  }
  if (stop) {
    StopLink(c, c.connected ? c.connectedMode : c.mode);
    if (c.connected) {
      page.SetInternetOnline(false);
      c.connected = false;
    }
  }
  c.pendingChoice = 0;
  page.ShowMessage(message);
}

}  // namespace update
