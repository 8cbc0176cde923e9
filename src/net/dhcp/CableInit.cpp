// The lease procedure behind NET_CABLE_PROTOCOL.Start: a DHCP4 child of its own per call,
// configured to ask for mask, router and name servers, waited for against the real-time clock.
#include "net/dhcp/NetCableProtocol.h"

#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace net {
namespace {

// Parameter request list: subnet mask, router, domain name server.
constexpr uint8_t kParameterRequest[] = {55, 3, 1, 3, 6};

void EFIAPI Cable_Init_Notify(EFI_EVENT /*event*/, void* context) {
  *static_cast<volatile uint8_t*>(context) = 1;
}

uint8_t ClockSecond() {
  EFI_TIME now{};
  platform::RuntimeServices().GetTime(&now, nullptr);
  return now.Second;
}

// The wait has no timer event: it counts changes of the clock's second.
EFI_STATUS WaitForLease(const volatile uint8_t& done) {
  uint8_t last = ClockSecond();
  int changes = 0;
  while (done == 0) {
    uint8_t second = ClockSecond();
    if (second != last) {
      last = second;
      if (++changes > kDhcpWaitSeconds) {
        NET_DebugPrint(kNetTraceAll, "Cable_Init timeout fail -%r!\n", EFI_TIMEOUT);
        return EFI_TIMEOUT;
      }
    }
    platform::BootServices().Stall(kDhcpWaitStallMicroseconds);
  }
  return EFI_SUCCESS;
}

void TraceAddress(const EFI_IPv4_ADDRESS& a) {
  NET_DebugPrint(kNetTraceAll, "    %d.%d.%d.%d\n", a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
}

EFI_STATUS FillRecord(const EFI_DHCP4_MODE_DATA& mode, EFI_IP4_IPCONFIG_DATA& record) {
  auto* route =
      static_cast<EFI_IP4_ROUTE_TABLE*>(platform::AllocatePoolChecked(sizeof(EFI_IP4_ROUTE_TABLE)));
  if (route == nullptr) return EFI_OUT_OF_RESOURCES;
  route->GatewayAddress = mode.RouterAddress;
  record.StationAddress = mode.ClientAddress;
  record.SubnetMask = mode.SubnetMask;
  record.RouteTableSize = 1;
  record.RouteTable = route;
  NET_DebugPrint(kNetTraceAll, "Cable_Init start success:\n");
  TraceAddress(mode.ClientAddress);
  TraceAddress(mode.SubnetMask);
  TraceAddress(mode.RouterAddress);
  return EFI_SUCCESS;
}

// Configures and starts the exchange, then waits for its completion.
EFI_STATUS RunExchange(EFI_DHCP4_PROTOCOL* dhcp, EFI_DHCP4_MODE_DATA& mode) {
  EFI_DHCP4_PACKET_OPTION* options[] = {
      reinterpret_cast<EFI_DHCP4_PACKET_OPTION*>(const_cast<uint8_t*>(kParameterRequest))};
  EFI_DHCP4_CONFIG_DATA config = mode.ConfigData;
  config.OptionCount = 1;
  config.OptionList = options;
  EFI_STATUS status = dhcp->Configure(dhcp, &config);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init DHCP configurature fail -%r!\n", status);
    return status;
  }
  volatile uint8_t done = 0;
  EFI_EVENT completion = nullptr;
  status = platform::BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Cable_Init_Notify,
                                                const_cast<uint8_t*>(&done), &completion);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init create event fail -%r!\n", status);
    return status;
  }
  status = dhcp->Start(dhcp, completion);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init start fail -%r!\n", status);
  } else {
    status = WaitForLease(done);
    // Stop a running exchange before its completion event (on this frame) goes away.
    if (EFI_ERROR(status)) dhcp->Stop(dhcp);
  }
  platform::BootServices().CloseEvent(completion);
  return status;
}

// With the DHCP4 child open: takes an existing lease or runs the exchange, then reads the lease.
EFI_STATUS ObtainLease(EFI_DHCP4_PROTOCOL* dhcp, EFI_IP4_IPCONFIG_DATA& record) {
  EFI_DHCP4_MODE_DATA mode{};
  EFI_STATUS status = dhcp->GetModeData(dhcp, &mode);
  if (EFI_ERROR(status)) return status;
  if (mode.State == Dhcp4Bound) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init DHCP already complete!\n");
  } else {
    status = RunExchange(dhcp, mode);
    if (EFI_ERROR(status)) return status;
  }
  mode = {};
  status = dhcp->GetModeData(dhcp, &mode);
  if (EFI_ERROR(status)) return status;
  // A completion without a lease is a failure: the caller would use an unfilled record.
  if (mode.State != Dhcp4Bound) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init no lease, state %d!\n",
                   static_cast<uint32_t>(mode.State));
    return EFI_NO_MAPPING;
  }
  return FillRecord(mode, record);
}

EFI_SERVICE_BINDING_PROTOCOL* OpenBinding(EFI_HANDLE controller, EFI_HANDLE agent) {
  void* binding = nullptr;
  EFI_STATUS status = platform::BootServices().OpenProtocol(
      controller, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID, &binding, agent, controller,
      EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  return EFI_ERROR(status) ? nullptr : static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(binding);
}

EFI_STATUS EFIAPI Cable_Init(NET_CABLE_PROTOCOL* self, EFI_HANDLE controller,
                             EFI_IP4_IPCONFIG_DATA* record, void* /*reserved*/) {
  if (self == nullptr || controller == nullptr || record == nullptr) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init invalid parameters!\n");
    return EFI_INVALID_PARAMETER;
  }
  EFI_BOOT_SERVICES& bs = platform::BootServices();
  void* found = nullptr;
  EFI_STATUS status =
      bs.OpenProtocol(controller, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID, &found,
                      self->ImageHandle, controller, EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  auto* binding = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(found);
  EFI_HANDLE child = nullptr;
  if (!EFI_ERROR(status)) status = binding->CreateChild(binding, &child);
  if (!EFI_ERROR(status) && child == nullptr) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init create service child fail -%r!\n", status);
    return status;
  }
  void* opened = nullptr;
  status = bs.OpenProtocol(child, &EFI_DHCP4_PROTOCOL_GUID, &opened, self->ImageHandle, child,
                           EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (!EFI_ERROR(status) && opened == nullptr) status = EFI_LOAD_ERROR;
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Cable_Init open protocol fail -%r!\n", status);
  } else {
    status = ObtainLease(static_cast<EFI_DHCP4_PROTOCOL*>(opened), *record);
    bs.CloseProtocol(child, &EFI_DHCP4_PROTOCOL_GUID, self->ImageHandle, child);
  }
  // The child goes in every case, also when its protocol could not be opened.
  if (EFI_SERVICE_BINDING_PROTOCOL* again = OpenBinding(controller, self->ImageHandle))
    again->DestroyChild(again, child);
  return status;
}

EFI_STATUS EFIAPI Cable_DeviceHandle(NET_CABLE_PROTOCOL* /*self*/, UINTN* count,
                                     EFI_HANDLE** handles) {
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID, nullptr, count, handles);
  if (EFI_ERROR(status))
    NET_DebugPrint(kNetTraceAll, "Locate Handle Buffer support Ip4 Config2 = %r\n", status);
  return status;
}

// The lease is kept until reset; there is nothing to stop.
EFI_STATUS EFIAPI Cable_Stop(NET_CABLE_PROTOCOL* /*self*/) { return EFI_SUCCESS; }

}  // namespace

constinit NET_CABLE_PROTOCOL gNetCable = {nullptr, Cable_DeviceHandle, Cable_Init, Cable_Stop};

}  // namespace net
