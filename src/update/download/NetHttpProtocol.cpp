#include "update/download/NetHttpProtocol.h"

#include <cstring>
#include <string_view>

#include "net/Ipv4Text.h"
#include "net/trace/NetDebugPrint.h"
#include "net/transport/Endpoints.h"
#include "net/transport/TimedWait.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "update/download/HttpDownload.h"

namespace update {

bool CopyRequestPath(const char* path, char (&out)[kHttpPathBufferSize]) {
  if (path == nullptr) return false;
  size_t length = 0;
  while (length < kHttpPathBufferSize && path[length] != '\0') ++length;
  if (length == kHttpPathBufferSize) return false;
  std::memcpy(out, path, length + 1);
  return true;
}

void ReleaseHttpContext(HTTP_DATA* context) {
  if (context == nullptr) return;
  FreeIdx(context->IdexDataptr);
  platform::FreePoolMemory(context->Rom);
  platform::FreePoolMemory(context->zipRom);
  if (context->client.config != nullptr)
    platform::FreePoolMemory(context->client.config->ControlOption);
  platform::FreePoolMemory(context->client.config);
  if (context->Connection != nullptr) {
    if (net::CurrentTcp4Pack == context->Connection) net::CurrentTcp4Pack = nullptr;
    platform::FreePoolMemory(context->Connection->RxBuffer);
    delete context->Connection;
  }
  delete context;
}

namespace {

EFI_STATUS EFIAPI HttpDeviceHandle(NET_HTTP_PROTOCOL* /*self*/, UINTN* count,
                                   EFI_HANDLE** handles) {
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID, nullptr, count, handles);
  if (EFI_ERROR(status))
    net::NET_DebugPrint(net::kNetTraceAll, "Locate Handle Buffer = %r\n", status);
  return status;
}

bool EndsAddress(char16_t c) {
  return c == u'\0' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

EFI_STATUS EFIAPI HttpStrToIPv4(const char16_t* text, EFI_IPv4_ADDRESS* out) {
  if (text == nullptr) return EFI_SUCCESS;
  constexpr size_t kMaxText = 127;
  size_t length = 0;
  while (length < kMaxText && text[length] != u'\0') ++length;
  std::u16string_view rest(text, length);
  while (!rest.empty() && EndsAddress(rest.front())) rest.remove_prefix(1);
  size_t end = 0;
  while (end < rest.size() && !EndsAddress(rest[end])) ++end;
  std::optional<EFI_IPv4_ADDRESS> address = net::ParseIpv4(rest.substr(0, end));
  if (address && out != nullptr) *out = *address;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HttpInit(NET_HTTP_PROTOCOL* self, HTTP_DATA** out,
                           EFI_IPv4_ADDRESS stationAddress, EFI_IPv4_ADDRESS subnetMask) {
  if (self == nullptr || out == nullptr) return EFI_INVALID_PARAMETER;
  auto* context = new (std::nothrow) HTTP_DATA{};
  auto* pack = new (std::nothrow) net::TCP4_PACK{};
  if (context == nullptr || pack == nullptr) {
    net::NET_DebugPrint(net::kNetTraceAll, "Allocate memory fail\n");
    delete context;
    delete pack;
    return EFI_OUT_OF_RESOURCES;
  }
  net::SetTcpNotifies(*pack);
  pack->RemotePort = net::kHttpPort;
  pack->StationAddress = stationAddress;
  pack->SubnetMask = subnetMask;
  net::CurrentTcp4Pack = pack;
  context->Connection = pack;
  context->client.pack = pack;
  context->ImageHandle = self->ImageHandle;
  context->DriverHandle = self->DriverHandle;
  *out = context;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HttpConnectDevice(NET_HTTP_PROTOCOL* /*self*/, EFI_HANDLE device,
                                    const EFI_IP4_IPCONFIG_DATA* record, HTTP_DATA* context) {
  if (device == nullptr) return EFI_ABORTED;
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  context->RouteSource = record;
  context->client.record = record;
  net::NetDeviceHandle = device;
  return net::HttpConnect(context->ImageHandle, context->client);
}

EFI_STATUS EFIAPI HttpGetIdx(NET_HTTP_PROTOCOL* /*self*/, HTTP_DATA* context, const char* host,
                             const char* path) {
  char request[kHttpPathBufferSize];
  if (context == nullptr || host == nullptr || !CopyRequestPath(path, request))
    return EFI_INVALID_PARAMETER;
  IDEX_DATA* entries = nullptr;
  uint32_t count = 0;
  EFI_STATUS status = GET_Idx(context->client, host, request, &entries, &count);
  if (EFI_ERROR(status)) return status;
  FreeIdx(context->IdexDataptr);
  context->IdexDataptr = entries;
  context->EntryCount = count;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HttpDisconnect(NET_HTTP_PROTOCOL* /*self*/, HTTP_DATA* context) {
  if (context == nullptr || context->Connection == nullptr) return EFI_INVALID_PARAMETER;
  net::TCP4_PACK& pack = *context->Connection;
  if (pack.Tcp4 == nullptr) return EFI_NOT_STARTED;
  pack.CloseFlag = 0;
  EFI_STATUS status = pack.Tcp4->Close(pack.Tcp4, &pack.CloseToken);
  if (EFI_ERROR(status)) return status;
  status = net::WaitWhilePending([&pack] { return pack.CloseFlag == 0; },
                                 [&pack] { pack.Tcp4->Poll(pack.Tcp4); });
  if (EFI_ERROR(status)) return status;
  pack.CloseFlag = 0;
  status = pack.CloseToken.CompletionToken.Status;
  if (EFI_ERROR(status)) return status;
  return net::TCP_Close(context->ImageHandle, pack);
}

}  // namespace

constinit NET_HTTP_PROTOCOL gNetHttp = {
    nullptr,  nullptr,           nullptr,    HttpDeviceHandle, HttpStrToIPv4,
    HttpInit, HttpConnectDevice, HttpGetIdx, nullptr,          HttpDisconnect};

}  // namespace update
