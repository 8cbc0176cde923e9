#include "net/http/HttpConnection.h"

#include <array>

#include "net/http/HttpReceive.h"
#include "net/http/HttpResponse.h"
#include "net/trace/NetDebugPrint.h"
#include "net/transport/Routes.h"
#include "net/transport/TimedWait.h"

namespace net {

namespace {

EFI_STATUS AddRoutes(HttpConnection& connection) {
  if (connection.record == nullptr) return EFI_SUCCESS;
  EFI_TCP4_PROTOCOL* tcp = connection.pack->Tcp4;
  return AddGatewayRoutes(
      *connection.record, "HTTP add route table fail\n", [tcp](EFI_IP4_ROUTE_TABLE& entry) {
        return tcp->Routes(tcp, 0, &entry.SubnetAddress, &entry.SubnetMask, &entry.GatewayAddress);
      });
}

EFI_STATUS ConnectAndWait(TCP4_PACK& pack) {
  pack.ConnectFlag = 0;
  pack.ConnectionToken.CompletionToken.Status = EFI_NOT_READY;
  EFI_STATUS status = pack.Tcp4->Connect(pack.Tcp4, &pack.ConnectionToken);
  if (EFI_ERROR(status)) return status;
  status = WaitWhilePending([&pack] { return pack.ConnectFlag == 0; },
                            [&pack] { pack.Tcp4->Poll(pack.Tcp4); });
  if (EFI_ERROR(status)) {
    pack.Tcp4->Cancel(pack.Tcp4, &pack.ConnectionToken.CompletionToken);
    return status;
  }
  pack.ConnectFlag = 0;
  return pack.ConnectionToken.CompletionToken.Status;
}

// A closed connection is reset by configuring the instance off and on again.
EFI_STATUS Reconnect(HttpConnection& connection) {
  NET_DebugPrint(kNetTraceAll, "HTTP server closed the connection, connect again\n");
  TCP4_PACK& pack = *connection.pack;
  pack.Tcp4->Configure(pack.Tcp4, nullptr);
  EFI_STATUS status = pack.Tcp4->Configure(pack.Tcp4, connection.config);
  if (!EFI_ERROR(status)) status = AddRoutes(connection);
  if (!EFI_ERROR(status)) status = ConnectAndWait(pack);
  return status;
}

EFI_STATUS GetOnce(HttpConnection& connection, const char* request, HttpBody& body,
                   bool* anything) {
  CurrentTcp4Pack = connection.pack;
  EFI_STATUS status = HttpTransmit(request);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "GET Fail\n");
    return status;
  }
  return HTTP_RecieveFile(*connection.pack, body, anything);
}

bool ConnectionGone(EFI_STATUS status) {
  return status == EFI_CONNECTION_FIN || status == EFI_CONNECTION_RESET;
}

}  // namespace

EFI_STATUS HttpConnect(EFI_HANDLE image, HttpConnection& connection) {
  CurrentTcp4Pack = connection.pack;
  TCP4_PACK& pack = *connection.pack;
  EFI_STATUS status = TCP_Open(image);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Open Tcp4 Protocol Fail\n");
    return status;
  }
  status = InitializeInstanceData(pack);
  if (EFI_ERROR(status)) {
    TCP_Close(image, pack);
    return status;
  }
  status = TCP_Configure(&connection.config);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Configure Instance Fail\n");
    return status;
  }
  status = AddRoutes(connection);
  if (!EFI_ERROR(status)) status = ConnectAndWait(pack);
  return status;
}

EFI_STATUS HttpFetch(HttpConnection& connection, std::string_view host, std::string_view path,
                     HttpBody& body) {
  std::array<char, kHttpRequestBufferSize> request{};
  if (!BuildGetRequest(host, path, request)) {
    NET_DebugPrint(kNetTraceAll, "HTTP request refused: host or path not usable\n");
    return EFI_INVALID_PARAMETER;
  }
  bool anything = false;
  EFI_STATUS status = GetOnce(connection, request.data(), body, &anything);
  // Only a connection that gave nothing is retried: a response cut short stays a failure.
  if (!ConnectionGone(status) || anything) return status;
  status = Reconnect(connection);
  if (EFI_ERROR(status)) return status;
  return GetOnce(connection, request.data(), body, nullptr);
}

}  // namespace net
