// A test driver that runs the network clients on the machine's network stack: a DHCP lease
// from the emulator's isolated segment, and a PPPoE discovery that finds no concentrator there.
#include <array>

#include "net/dhcp/NetCableProtocol.h"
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
  Report("net probe: %a %d.%d.%d.%d\n", what, a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

void ProbeLease(EFI_HANDLE controller) {
  EFI_IP4_IPCONFIG_DATA record{};
  EFI_STATUS status = net::gNetCable.Start(&net::gNetCable, controller, &record, nullptr);
  Report("net probe: lease status %x\n", status);
  if (EFI_ERROR(status)) return;
  ReportAddress("address", record.StationAddress);
  ReportAddress("mask", record.SubnetMask);
  ReportAddress("router", record.RouteTable[0].GatewayAddress);
  platform::FreePoolMemory(record.RouteTable);
}

void ProbePppoe(EFI_HANDLE controller) {
  net::PPPOE_CONFIG config{};
  net::PPPOE_CONTEXT* context = nullptr;
  EFI_STATUS status = net::gNetPppoe.PPPOEInit(&net::gNetPppoe, controller, &context, &config);
  Report("net probe: pppoe init %x\n", status);
  if (EFI_ERROR(status)) return;
  status = net::gNetPppoe.Discovery(&net::gNetPppoe, context);
  Report("net probe: pppoe discovery %x\n", status);
  Report("net probe: pppoe stop %x\n", net::gNetPppoe.Stop(&net::gNetPppoe, context));
  net::ReleasePppoeContext(context);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
  platform::Trace("net probe: entry\n");
  net::gNetCable.ImageHandle = image;
  net::gNetPppoe.ImageHandle = image;
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = net::gNetCable.DeviceHandle(&net::gNetCable, &count, &handles);
  Report("net probe: dhcp controllers %d, status %x\n", count, status);
  if (!EFI_ERROR(status) && count > 0) ProbeLease(handles[0]);
  platform::FreePoolMemory(static_cast<void*>(handles));

  handles = nullptr;
  status = net::gNetPppoe.DeviceHandle(&net::gNetPppoe, &count, &handles);
  Report("net probe: ethernet controllers %d, status %x\n", count, status);
  if (!EFI_ERROR(status) && count > 0) ProbePppoe(handles[0]);
  platform::FreePoolMemory(static_cast<void*>(handles));
  platform::Trace("net probe: done\n");
  return EFI_SUCCESS;
}
