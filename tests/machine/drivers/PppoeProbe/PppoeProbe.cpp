// A test driver that dials the test network's PPPoE access concentrator twice: with its account
// (the session must come up with the address and name server IPCP gives), then with a wrong
// password (the session must fail). It reports each step to the trace.
#include <array>
#include <string_view>

#include "net/pppoe/NetPppoeProtocol.h"
#include "net/trace/TraceFormat.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

template <typename... Args>
void Report(std::string_view format, Args... args) {
  const net::TraceArg list[] = {net::TraceArg(args)..., net::TraceArg(0)};
  std::array<char, 160> line;
  size_t length = net::FormatTrace(line, format, std::span(list, sizeof...(Args)));
  platform::Trace(std::string_view(line.data(), length));
}

void ReportAddress(const char* what, const EFI_IPv4_ADDRESS& a) {
  Report("pppoe probe: %a %d.%d.%d.%d\n", what, a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

void CopyField(std::string_view text, char (&field)[net::kPppoeLoginFieldSize]) {
  size_t n = std::min(text.size(), sizeof(field) - 1);
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  field[n] = '\0';
}

void Dial(EFI_HANDLE controller, const char* what, std::string_view password) {
  net::PPPOE_CONFIG config{};
  CopyField("lumo", config.Login_Name);
  CopyField(password, config.Login_Password);
  net::PPPOE_CONTEXT* context = nullptr;
  EFI_STATUS status = net::gNetPppoe.PPPOEInit(&net::gNetPppoe, controller, &context, &config);
  Report("pppoe probe: %a init %x\n", what, status);
  if (EFI_ERROR(status)) return;
  status = net::gNetPppoe.Discovery(&net::gNetPppoe, context);
  Report("pppoe probe: %a discovery %x\n", what, status);
  if (!EFI_ERROR(status)) {
    EFI_IPv4_ADDRESS address{};
    EFI_IPv4_ADDRESS dns{};
    status = net::gNetPppoe.Session(&net::gNetPppoe, context, &address, &dns);
    Report("pppoe probe: %a session %x\n", what, status);
    if (!EFI_ERROR(status)) {
      ReportAddress("address", address);
      ReportAddress("dns", dns);
    }
  }
  Report("pppoe probe: %a stop %x\n", what, net::gNetPppoe.Stop(&net::gNetPppoe, context));
  net::ReleasePppoeContext(context);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  platform::Trace("pppoe probe: entry\n");
  net::gNetPppoe.ImageHandle = image;
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = net::gNetPppoe.DeviceHandle(&net::gNetPppoe, &count, &handles);
  Report("pppoe probe: controllers %d, status %x\n", count, status);
  if (!EFI_ERROR(status) && count > 0) {
    Dial(handles[0], "right", "K17VQ-secret");
    Dial(handles[0], "wrong", "not-the-secret");
  }
  platform::FreePoolMemory(static_cast<void*>(handles));
  platform::Trace("pppoe probe: done\n");
  return EFI_SUCCESS;
}
