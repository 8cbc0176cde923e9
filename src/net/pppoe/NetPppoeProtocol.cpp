#include "net/pppoe/NetPppoeProtocol.h"

#include <algorithm>
#include <memory>

#include "BuildSettings.h"
#include "net/Ipv4Text.h"
#include "net/dns/NetDnsProtocol.h"
#include "net/ppp/PppSession.h"
#include "net/pppoe/PppoeLink.h"
#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"

namespace net {

struct PPPOE_CONTEXT {
  std::unique_ptr<PppoeLink> link;
  std::unique_ptr<PppSession> session;
  PPPOE_CONFIG* config = nullptr;
  std::vector<uint8_t> serviceName;
};

namespace {

// The service name of the build settings, ASCII.
std::vector<uint8_t> ConfiguredServiceName() {
  std::vector<uint8_t> name;
  for (char16_t c : build::kPppoeServiceName) name.push_back(static_cast<uint8_t>(c));
  return name;
}

// A login field as far as its terminator, never past the field.
std::vector<uint8_t> LoginField(const char (&field)[kPppoeLoginFieldSize]) {
  const char* end = std::find(field, field + kPppoeLoginFieldSize - 1, '\0');
  return std::vector<uint8_t>(field, end);
}

EFI_STATUS EFIAPI PppoeDeviceHandle(NET_PPPOE_PROTOCOL* /*self*/, UINTN* count,
                                    EFI_HANDLE** handles) {
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID, nullptr, count, handles);
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "Error: Locate Handle Buffer = %r\n", status);
  return status;
}

void CompleteConfig(PPPOE_CONTEXT& context) {
  PPPOE_CONFIG& config = *context.config;
  NET_DebugPrint(kNetTraceAll, "Init PPPOE Configuratrion Table\n");
  config.ServiceName = context.serviceName.data();
  config.ServiceNameLength = static_cast<uint32_t>(context.serviceName.size());
  config.LcpRequestLength = 14;
  config.MruFlag = 1;
  config.Mru = kPppoeMru;
  config.AccmFlag = 0;
  std::vector<uint8_t> name = LoginField(config.Login_Name);
  name.push_back('\0');
  NET_DebugPrint(kNetTraceAll, "ConfigPtr->Login_Name = %a\n",
                 reinterpret_cast<const char*>(name.data()));
  name.pop_back();
  config.LoginNameLength = static_cast<uint8_t>(name.size());
  config.LoginPasswordLength = static_cast<uint8_t>(LoginField(config.Login_Password).size());
}

EFI_STATUS EFIAPI PppoeInit(NET_PPPOE_PROTOCOL* self, EFI_HANDLE controller, PPPOE_CONTEXT** out,
                            PPPOE_CONFIG* config) {
  NET_DebugPrint(kNetTraceAll, "PPPOE Start\n");
  if (controller == nullptr) return EFI_ABORTED;
  if (self == nullptr || out == nullptr || config == nullptr) return EFI_INVALID_PARAMETER;
  auto context = std::make_unique<PPPOE_CONTEXT>();
  context->config = config;
  context->serviceName = ConfiguredServiceName();
  EFI_STATUS status =
      PppoeLink::Open(controller, self->ImageHandle, context->serviceName, &context->link);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "PPPOE Environment Init Fail = %r\n", status);
    return status;
  }
  CompleteConfig(*context);
  NET_DebugPrint(kNetTraceAll, "PPP Environment Init\n");
  PppoeLink* link = context->link.get();
  context->session = std::make_unique<PppSession>(
      PppAccount{LoginField(config->Login_Name), LoginField(config->Login_Password)},
      [link](uint16_t protocol, std::span<const uint8_t> packet) {
        return link->SendPpp(protocol, packet);
      },
      [] { return NET_RandomFromTime(); });
  PppSession* session = context->session.get();
  link->onSessionStarted = [session] { session->Start(); };
  link->onPppPacket = [session](std::span<const uint8_t> payload) { session->OnPacket(payload); };
  link->discovery().sessionCheck = [session] { return session->OnTick(); };
  *out = context.release();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI PppoeDiscover(NET_PPPOE_PROTOCOL* /*self*/, PPPOE_CONTEXT* context) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  return context->link->Discover();
}

// The status the session ends with for each failure.
EFI_STATUS FailureStatus(PppoeFailure failure) {
  switch (failure) {
    case PppoeFailure::PapFail:
      NET_DebugPrint(kNetTraceAll, "PAP_FAIL\n");
      return EFI_INVALID_PARAMETER;
    case PppoeFailure::ChapFail:
      NET_DebugPrint(kNetTraceAll, "CHAP_FAIL\n");
      return EFI_INVALID_PARAMETER;
    case PppoeFailure::LcpFail:
      NET_DebugPrint(kNetTraceAll, "LCP_FAIL\n");
      return EFI_UNSUPPORTED;
    case PppoeFailure::IpcpFail:
      NET_DebugPrint(kNetTraceAll, "IPCP_FAIL\n");
      return EFI_UNSUPPORTED;
    default:
      NET_DebugPrint(kNetTraceAll, "PPPoE session ended\n");
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS EFIAPI PppoeSession(NET_PPPOE_PROTOCOL* /*self*/, PPPOE_CONTEXT* context,
                               EFI_IPv4_ADDRESS* address, EFI_IPv4_ADDRESS* dnsServer) {
  NET_DebugPrint(kNetTraceAll, "PPPOE Session Phase start\n");
  if (context == nullptr || address == nullptr || dnsServer == nullptr)
    return EFI_INVALID_PARAMETER;
  PppoeDiscovery& discovery = context->link->discovery();
  if (discovery.state() != PppoeState::SessionStage) return EFI_NOT_READY;
  PppSession& session = *context->session;
  // Every phase ends: the session's resends are bounded, and the timer turns a stalled or
  // lost link into a failure.
  while (session.ipcpState() != PppState::Opened) {
    PppoeFailure failure = discovery.failure();
    if (failure == PppoeFailure::None) failure = session.failure();
    if (failure != PppoeFailure::None) return FailureStatus(failure);
    context->link->Poll();
  }
  const IpcpOwnOptions& ipcp = session.ipcp();
  *address = ipcp.address;
  bool named = ipcp.askPrimaryDns && ipcp.primaryDns != EFI_IPv4_ADDRESS{};
  *dnsServer = named ? ipcp.primaryDns : BuiltInResolverAddress();
  NET_DebugPrint(kNetTraceAll, "!!PPP Connect IpConfig!!\n");
  EFI_STATUS status = context->link->Publish();
  if (EFI_ERROR(status)) NET_DebugPrint(kNetTraceAll, "Init_MnpConfig = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI PppoeStop(NET_PPPOE_PROTOCOL* /*self*/, PPPOE_CONTEXT* context) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  return context->link->Stop();
}

}  // namespace

void ReleasePppoeContext(PPPOE_CONTEXT* context) { delete context; }

constinit NET_PPPOE_PROTOCOL gNetPppoe = {nullptr,       nullptr,      PppoeDeviceHandle, PppoeInit,
                                          PppoeDiscover, PppoeSession, PppoeStop};

}  // namespace net
