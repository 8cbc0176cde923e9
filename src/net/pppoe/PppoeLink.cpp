#include "net/pppoe/PppoeLink.h"

#include <cstring>

#include "net/trace/NetDebugPrint.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"

namespace net {
namespace {

constexpr uint16_t kPapProtocol = 0xC023;
constexpr uint16_t kChapProtocol = 0xC223;
constexpr size_t kTracedPayloadBytes = 30;

EFI_BOOT_SERVICES& Bs() { return platform::BootServices(); }

// The header and, unless it may carry a secret, the first 30 payload bytes of a frame.
void TraceFrame(const char* title, std::span<const uint8_t> frame, bool payload) {
  auto header = ParsePppoeHeader(frame);
  if (!header) return;
  NET_DebugPrint(kNetTraceAll,
                 "%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n",
                 title, header->etherType, kPppoeVersionType, header->code,
                 ReadBe16(header->sessionId, 0), header->payload.size());
  if (!payload) return;
  size_t shown = std::min(header->payload.size(), kTracedPayloadBytes);
  NET_DebugPrint(kNetTraceAll, "data(first 30 bytes)= ");
  for (size_t i = 0; i < shown; ++i) NET_DebugPrint(kNetTraceAll, "%02x ", header->payload[i]);
  NET_DebugPrint(kNetTraceAll, "\n");
}

// Authentication packets carry the account's password or its hash.
bool MayCarrySecret(std::span<const uint8_t> frame) {
  if (frame.size() < kFramePayload + 2 || ReadBe16(frame, kFrameEtherType) != kEtherTypeSession)
    return false;
  uint16_t protocol = ReadBe16(frame, kFramePayload);
  return protocol == kPapProtocol || protocol == kChapProtocol;
}

}  // namespace

// One frame in flight with its token and transmit record; freed by the notify.
struct PppoeLink::Transmission {
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
  EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
  std::vector<uint8_t> frame;
};

EFI_STATUS PppoeLink::Open(EFI_HANDLE controller, EFI_HANDLE agent,
                           std::vector<uint8_t> serviceName, std::unique_ptr<PppoeLink>* out) {
  NET_DebugPrint(kNetTraceAll, "PPPOE Environment Init\n");
  std::unique_ptr<PppoeLink> link(new PppoeLink());
  link->agent_ = agent;
  EFI_STATUS status =
      Bs().HandleProtocol(controller, &EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID,
                          reinterpret_cast<void**>(&link->binding_));
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Locate Mnp Service Binding Fail = %r\n", status);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Create Mnp Child Handle\n");
  status = link->binding_->CreateChild(link->binding_, &link->child_);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Create Mnp Child Fail= %r\n", status);
    link->child_ = nullptr;
    return status;
  }
  status = Bs().OpenProtocol(link->child_, &EFI_MANAGED_NETWORK_PROTOCOL_GUID,
                             reinterpret_cast<void**>(&link->mnp_), agent, link->child_,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Open Mnp Protocol Fail= %r\n", status);
    link->mnp_ = nullptr;
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "Include Mnp Configuration Table\n");
  status = link->SetEtherTypeFilter(kEtherTypeDiscovery);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Include Mnp Configuration Table Fail = %r\n", status);
    return status;
  }
  EFI_SIMPLE_NETWORK_MODE snp{};
  status = link->mnp_->GetModeData(link->mnp_, nullptr, &snp);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Get Underlayer Mode(SnpMode) Fail = %r\n", status);
    return status;
  }
  link->mediaHeaderSize_ = snp.MediaHeaderSize;
  MacAddress own;
  std::memcpy(own.data(), snp.CurrentAddress.Addr, own.size());
  PppoeLink* raw = link.get();
  link->discovery_ = std::make_unique<PppoeDiscovery>(
      own, std::move(serviceName),
      [raw](PppoeFrame&& frame) { raw->Send(std::move(frame), true); });
  link->discovery_->onSessionStarted = [raw] {
    // The session's frames come as 0x8864 and a PADT as 0x8863: receive both from here on.
    EFI_STATUS s = raw->SetEtherTypeFilter(0);
    if (EFI_ERROR(s)) NET_DebugPrint(kNetTraceAll, "Mnp Configuration Data Fail = %r\n", s);
    if (raw->onSessionStarted) raw->onSessionStarted();
  };
  NET_DebugPrint(kNetTraceAll, "Init Event Start\n");
  status = Bs().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOE_DiscoveryTimer, raw,
                            &link->timer_);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "CreateEvent() = %r\n", status);
    link->timer_ = nullptr;
    return status;
  }
  status = Bs().SetTimer(link->timer_, TimerPeriodic, kPppoeTimerPeriod);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Set Timer Error, %r\n", status);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "PPPOE Environment Success\n");
  *out = std::move(link);
  return EFI_SUCCESS;
}

PppoeLink::~PppoeLink() {
  if (timer_ != nullptr) Bs().CloseEvent(timer_);
  CancelReception();
  if (mnp_ != nullptr)
    Bs().CloseProtocol(child_, &EFI_MANAGED_NETWORK_PROTOCOL_GUID, agent_, child_);
  if (child_ != nullptr) binding_->DestroyChild(binding_, child_);
}

EFI_STATUS PppoeLink::SetEtherTypeFilter(uint16_t etherType) {
  EFI_MANAGED_NETWORK_CONFIG_DATA config{};
  config.ProtocolTypeFilter = etherType;
  config.EnableUnicastReceive = 1;
  config.EnableBroadcastReceive = 1;
  config.FlushQueuesOnReset = 1;
  return mnp_->Configure(mnp_, &config);
}

EFI_STATUS PppoeLink::ArmReception() {
  NET_DebugPrint(kNetTraceAll, "PPPOE Pre Receive\n");
  if (receiving_) {
    NET_DebugPrint(kNetTraceAll, "EFI ALREADY STARTED\n");
    return EFI_ALREADY_STARTED;
  }
  if (receive_.Event == nullptr) {
    EFI_STATUS status = Bs().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOE_Frame_Received,
                                         this, &receive_.Event);
    if (EFI_ERROR(status)) {
      receive_.Event = nullptr;
      return status;
    }
  }
  receive_.Status = EFI_NOT_READY;
  receive_.Packet.RxData = nullptr;
  EFI_STATUS status = mnp_->Receive(mnp_, &receive_);
  receiving_ = !EFI_ERROR(status);
  return status;
}

void PppoeLink::CancelReception() {
  if (receiving_) mnp_->Cancel(mnp_, &receive_);
  receiving_ = false;
  if (receive_.Event != nullptr) Bs().CloseEvent(receive_.Event);
  receive_.Event = nullptr;
}

void EFIAPI PppoeLink::PPPOE_DiscoveryTimer(EFI_EVENT /*event*/, void* context) {
  static_cast<PppoeLink*>(context)->discovery_->OnTimer();
}

void EFIAPI PppoeLink::PPPOE_Frame_Received(EFI_EVENT /*event*/, void* context) {
  auto* link = static_cast<PppoeLink*>(context);
  link->receiving_ = false;
  link->OnFrame();
  // One bad frame or error must not end reception: arm it again in every case.
  if (link->receive_.Status != EFI_ABORTED) link->ArmReception();
}

void PppoeLink::OnFrame() {
  NET_DebugPrint(kNetTraceAll, "~~PPPOE Frame Received~~\n");
  EFI_MANAGED_NETWORK_RECEIVE_DATA* data = receive_.Packet.RxData;
  if (EFI_ERROR(receive_.Status) || data == nullptr) {
    NET_DebugPrint(kNetTraceAll, "Mnp error, Status=%r.\n", receive_.Status);
    return;
  }
  NET_DebugPrint(kNetTraceAll, "PPPOE Input Frame\n");
  // The frame is copied out so the service's buffer goes back at once.
  std::vector<uint8_t> frame;
  if (data->MediaHeader != nullptr) {
    auto* start = static_cast<const uint8_t*>(data->MediaHeader);
    frame.assign(start, start + data->HeaderLength + data->DataLength);
  }
  uint16_t etherType = data->ProtocolType;
  if (data->RecycleEvent != nullptr) Bs().SignalEvent(data->RecycleEvent);
  TraceFrame("Receive_PPPOE_Frame", frame, !MayCarrySecret(frame));
  if (etherType == kEtherTypeDiscovery) {
    discovery_->OnDiscoveryFrame(frame);
  } else if (etherType == kEtherTypeSession) {
    auto payload = discovery_->AcceptSessionFrame(frame);
    if (payload && onPppPacket) onPppPacket(*payload);
  }
}

EFI_STATUS PppoeLink::Send(PppoeFrame&& frame, bool tracePayload) {
  auto* sending = new (std::nothrow) Transmission();
  if (sending == nullptr) {
    NET_DebugPrint(kNetTraceAll, "EFI OUT OF RESOURCES1\n");
    return EFI_OUT_OF_RESOURCES;
  }
  sending->frame.assign(frame.bytes().begin(), frame.bytes().end());
  TraceFrame("PPPOE_Send_Frame", sending->frame, tracePayload && !MayCarrySecret(sending->frame));
  EFI_STATUS status = Bs().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOE_Send_Frame_Notify,
                                       sending, &sending->token.Event);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Create Event Fail\n");
    delete sending;
    return status;
  }
  EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = sending->data;
  data.HeaderLength = static_cast<uint16_t>(mediaHeaderSize_);
  data.DataLength = static_cast<uint32_t>(sending->frame.size() - mediaHeaderSize_);
  data.FragmentCount = 1;
  data.FragmentTable[0] = {static_cast<uint32_t>(sending->frame.size()), sending->frame.data()};
  sending->token.Packet.TxData = &data;
  sending->token.Status = EFI_NOT_READY;
  status = mnp_->Transmit(mnp_, &sending->token);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Mnp Transmit Fail\n");
    Bs().CloseEvent(sending->token.Event);
    delete sending;
  }
  return status;
}

void EFIAPI PppoeLink::PPPOE_Send_Frame_Notify(EFI_EVENT event, void* context) {
  Bs().CloseEvent(event);
  delete static_cast<Transmission*>(context);
}

EFI_STATUS PppoeLink::SendPpp(uint16_t protocol, std::span<const uint8_t> packet) {
  return Send(discovery_->SessionFrame(protocol, packet), true);
}

void PppoeLink::Poll() { mnp_->Poll(mnp_); }

EFI_STATUS PppoeLink::Discover() {
  discovery_->Start();
  EFI_STATUS status = ArmReception();
  if (EFI_ERROR(status)) return status;
  // The timer ends discovery within about three seconds of the last step that succeeded.
  while (discovery_->state() != PppoeState::SessionStage &&
         discovery_->failure() != PppoeFailure::DiscoveryFail)
    Poll();
  if (discovery_->state() == PppoeState::SessionStage) return EFI_SUCCESS;
  NET_DebugPrint(kNetTraceAll, "Discovery fail\n");
  return EFI_UNSUPPORTED;
}

EFI_STATUS PppoeLink::Publish() {
  void* found = nullptr;
  EFI_STATUS status = Bs().LocateProtocol(&ORVE_PPPOE_DATA_GUID, nullptr, &found);
  if (status == EFI_NOT_FOUND) {
    found = platform::AllocatePoolChecked(sizeof(ORVE_PPPOE_DATA));
    if (found == nullptr) return EFI_OUT_OF_RESOURCES;
    EFI_HANDLE handle = nullptr;
    status =
        Bs().InstallProtocolInterface(&handle, &ORVE_PPPOE_DATA_GUID, EFI_NATIVE_INTERFACE, found);
    NET_DebugPrint(kNetTraceAll, "OrvePppoeData InstallProtocolInterface Status=%r\n", status);
    if (EFI_ERROR(status)) {
      platform::FreePoolMemory(found);
      return status;
    }
  } else if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "OrvePppoeData LocateProtocol fail Status=%r\n", status);
    return status;
  }
  auto* record = static_cast<ORVE_PPPOE_DATA*>(found);
  const MacAddress& own = discovery_->ownMac();
  const MacAddress& server = discovery_->concentratorMac();
  std::memcpy(record->ClientAddress, own.data(), 6);
  std::memcpy(record->ServerAddress, server.data(), 6);
  record->EtherType = kEtherTypeSession;
  record->VersionType = kPppoeVersionType;
  record->Code = kPppoeSessionData;
  std::memcpy(record->SessionId, discovery_->sessionId().data(), 2);
  record->Protocol = 0x0021;
  record->Valid = 1;
  NET_DebugPrint(kNetTraceAll, "IpConfigPtr->ClientAddress = %X %X %X %X %X %X\n", own[0], own[1],
                 own[2], own[3], own[4], own[5]);
  NET_DebugPrint(kNetTraceAll, "IpConfigPtr->ServerAddress = %X %X %X %X %X %X\n", server[0],
                 server[1], server[2], server[3], server[4], server[5]);
  return EFI_SUCCESS;
}

EFI_STATUS PppoeLink::Stop() {
  NET_DebugPrint(kNetTraceAll, "PPPOE_Stop start\n");
  void* found = nullptr;
  if (!EFI_ERROR(Bs().LocateProtocol(&ORVE_PPPOE_DATA_GUID, nullptr, &found)) && found != nullptr)
    static_cast<ORVE_PPPOE_DATA*>(found)->Valid = 0;
  EFI_STATUS status = SetEtherTypeFilter(kEtherTypeDiscovery);
  if (EFI_ERROR(status)) {
    NET_DebugPrint(kNetTraceAll, "Change Discovery Mode = %r\n", status);
    return status;
  }
  NET_DebugPrint(kNetTraceAll, "PPPOE Stop\n");
  discovery_->Terminate();
  if (timer_ != nullptr) {
    Bs().SetTimer(timer_, TimerCancel, 0);
    Bs().CloseEvent(timer_);
    timer_ = nullptr;
  }
  CancelReception();
  return EFI_SUCCESS;
}

}  // namespace net
