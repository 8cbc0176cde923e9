#include "tests/firmware/FakeNetwork.h"

#include <algorithm>
#include <cstring>

#include "platform/Firmware.h"
#include "platform/uefi/Guids.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {
namespace {

EFI_TIME gClockStart{};
StatusCodeSink* gSink = nullptr;

EFI_STATUS EFIAPI GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* /*capabilities*/) {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  uint64_t now = FakeFirmware::Current().Now();
  uint64_t seconds = gClockStart.Second + gClockStart.Minute * 60ull + gClockStart.Hour * 3600ull +
                     now / 10'000'000;
  *time = gClockStart;
  time->Second = static_cast<uint8_t>(seconds % 60);
  time->Minute = static_cast<uint8_t>(seconds / 60 % 60);
  time->Hour = static_cast<uint8_t>(seconds / 3600 % 24);
  time->Nanosecond = static_cast<uint32_t>(now % 10'000'000 * 100);
  return EFI_SUCCESS;
}

EFI_BOOT_SERVICES& Bs() { return platform::BootServices(); }

EFI_HANDLE NewChildHandle(const EFI_GUID& guid, void* interface) {
  EFI_HANDLE handle = nullptr;
  FakeFirmware::Current().Install(&handle, guid, interface);
  return handle;
}

}  // namespace

void InstallClock(const EFI_TIME& start) {
  gClockStart = start;
  FakeFirmware::Current().system()->RuntimeServices->GetTime = GetTime;
}

StatusCodeSink::StatusCodeSink() {
  gSink = this;
  protocol_.ReportStatusCode = Report;
  FakeFirmware::Current().Install(&handle_, EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID, &protocol_);
}

StatusCodeSink::~StatusCodeSink() {
  FakeFirmware::Current().Uninstall(handle_, EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID, &protocol_);
  gSink = nullptr;
}

EFI_STATUS EFIAPI StatusCodeSink::Report(uint32_t type, uint32_t value, uint32_t /*instance*/,
                                         const EFI_GUID* /*caller*/,
                                         const EFI_STATUS_CODE_DATA* data) {
  if (gSink == nullptr || type != EFI_DEBUG_CODE || data == nullptr) return EFI_SUCCESS;
  auto* record = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
  if (data->Type == EFI_STATUS_CODE_DATA_TYPE_STRING_GUID && record->StringType == EfiStringAscii)
    gSink->text_ += record->Ascii;
  ++gSink->reports_;
  (void)value;
  return EFI_SUCCESS;
}

// ---- UDP4 -------------------------------------------------------------------------------------

struct Delivered {
  EFI_UDP4_RECEIVE_DATA data{};
  Bytes bytes;
};

struct FakeUdp4Child {
  EFI_UDP4_PROTOCOL protocol{};  // first: the interface pointer is the child
  FakeUdp4Service* service = nullptr;
  EFI_HANDLE handle = nullptr;
  bool destroyed = false;
  EFI_UDP4_CONFIG_DATA config{};
  EFI_UDP4_COMPLETION_TOKEN* pendingTransmit = nullptr;
  int transmitPollsLeft = 0;
  std::deque<EFI_UDP4_COMPLETION_TOKEN*> receives;
  std::vector<std::pair<uint64_t, Bytes>> incoming;
  std::vector<std::unique_ptr<Delivered>> delivered;
  EFI_EVENT recycle = nullptr;

  static FakeUdp4Child* Of(EFI_UDP4_PROTOCOL* self) {
    return reinterpret_cast<FakeUdp4Child*>(self);
  }

  void Deliver() {
    uint64_t now = FakeFirmware::Current().Now();
    while (!receives.empty()) {
      auto due =
          std::find_if(incoming.begin(), incoming.end(), [&](auto& in) { return in.first <= now; });
      if (due == incoming.end()) return;
      auto record = std::make_unique<Delivered>();
      record->bytes = std::move(due->second);
      incoming.erase(due);
      record->data.RecycleSignal = recycle;
      record->data.DataLength = static_cast<uint32_t>(record->bytes.size());
      record->data.FragmentCount = 1;
      record->data.FragmentTable[0] = {record->data.DataLength, record->bytes.data()};
      EFI_UDP4_COMPLETION_TOKEN* token = receives.front();
      receives.pop_front();
      token->Packet.RxData = &record->data;
      token->Status = EFI_SUCCESS;
      delivered.push_back(std::move(record));
      Bs().SignalEvent(token->Event);
    }
  }

  void CompleteTransmit() {
    EFI_UDP4_COMPLETION_TOKEN* token = std::exchange(pendingTransmit, nullptr);
    token->Status = service->transmitStatus;
    Bs().SignalEvent(token->Event);
  }
};

struct FakeUdp4Service::Impl {
  static EFI_STATUS EFIAPI GetModeData(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config,
                                       EFI_IP4_MODE_DATA*, EFI_MANAGED_NETWORK_CONFIG_DATA*,
                                       EFI_SIMPLE_NETWORK_MODE*) {
    if (config != nullptr) *config = FakeUdp4Child::Of(self)->config;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config) {
    FakeUdp4Child* child = FakeUdp4Child::Of(self);
    child->config = *config;
    if (child->config.StationPort == 0) child->config.StationPort = 49152;
    child->service->config = child->config;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Routes(EFI_UDP4_PROTOCOL* self, BOOLEAN, EFI_IPv4_ADDRESS* subnet,
                                  EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway) {
    FakeUdp4Child::Of(self)->service->routes.push_back({*subnet, *mask, *gateway});
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Transmit(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    FakeUdp4Child* child = FakeUdp4Child::Of(self);
    FakeUdp4Service& service = *child->service;
    EFI_UDP4_TRANSMIT_DATA* tx = token->Packet.TxData;
    Bytes bytes;
    for (uint32_t i = 0; i < tx->FragmentCount; ++i) {
      auto* p = static_cast<const uint8_t*>(tx->FragmentTable[i].FragmentBuffer);
      bytes.insert(bytes.end(), p, p + tx->FragmentTable[i].FragmentLength);
    }
    service.sent.push_back(bytes);
    if (service.peer) {
      uint64_t now = FakeFirmware::Current().Now();
      for (Datagram& d : service.peer(bytes)) child->incoming.emplace_back(now + d.delay, d.bytes);
    }
    child->pendingTransmit = token;
    child->transmitPollsLeft = service.transmitPolls;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Receive(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    FakeUdp4Child* child = FakeUdp4Child::Of(self);
    child->receives.push_back(token);
    child->Deliver();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Cancel(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    FakeUdp4Child* child = FakeUdp4Child::Of(self);
    ++child->service->cancels;
    auto it = std::find(child->receives.begin(), child->receives.end(), token);
    if (it == child->receives.end()) return EFI_NOT_FOUND;
    child->receives.erase(it);
    token->Status = EFI_ABORTED;
    Bs().SignalEvent(token->Event);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Poll(EFI_UDP4_PROTOCOL* self) {
    FakeUdp4Child* child = FakeUdp4Child::Of(self);
    // Each poll lets one millisecond pass on the wire.
    FakeFirmware::Current().AdvanceTime(10'000);
    if (child->pendingTransmit != nullptr && !child->service->neverCompleteTransmit &&
        --child->transmitPollsLeft <= 0)
      child->CompleteTransmit();
    // Polling drives the whole stack: datagrams reach every child, not only the polled one.
    for (auto& each : child->service->children_) {
      if (!each->destroyed) each->Deliver();
    }
    return EFI_SUCCESS;
  }
  static void EFIAPI Recycled(EFI_EVENT, void* context) {
    ++static_cast<FakeUdp4Service*>(context)->recycled;
  }
  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
    auto* service = OwnedBinding::Owner<FakeUdp4Service>(self);
    auto child = std::make_unique<FakeUdp4Child>();
    child->service = service;
    child->protocol = {GetModeData, Configure, nullptr, Routes, Transmit, Receive, Cancel, Poll};
    Bs().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Recycled, service, &child->recycle);
    child->handle = NewChildHandle(EFI_UDP4_PROTOCOL_GUID, &child->protocol);
    *handle = child->handle;
    service->children_.push_back(std::move(child));
    ++service->childrenCreated;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
    auto* service = OwnedBinding::Owner<FakeUdp4Service>(self);
    for (auto& child : service->children_) {
      if (child->handle == handle && !child->destroyed) {
        child->destroyed = true;
        FakeFirmware::Current().Uninstall(handle, EFI_UDP4_PROTOCOL_GUID, &child->protocol);
        ++service->childrenDestroyed;
        return EFI_SUCCESS;
      }
    }
    return EFI_INVALID_PARAMETER;
  }
};

FakeUdp4Service::FakeUdp4Service(EFI_HANDLE controller) : controller_(controller) {
  binding_.protocol = {Impl::CreateChild, Impl::DestroyChild};
  binding_.owner = this;
  FakeFirmware::Current().Install(&controller_, EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID,
                                  &binding_.protocol);
}

FakeUdp4Service::~FakeUdp4Service() = default;

size_t FakeUdp4Service::PendingReceives() const {
  size_t count = 0;
  for (auto& child : children_) count += child->receives.size();
  return count;
}

FakeUdp4Child* FakeUdp4Service::LastChild() const {
  return children_.empty() ? nullptr : children_.back().get();
}

// ---- DHCP4 ------------------------------------------------------------------------------------

struct FakeDhcp4Service::Child {
  EFI_DHCP4_PROTOCOL protocol{};  // first
  FakeDhcp4Service* service = nullptr;
  EFI_HANDLE handle = nullptr;
  EFI_DHCP4_STATE state = Dhcp4Init;
  EFI_EVENT completion = nullptr;
  EFI_EVENT timer = nullptr;
  bool destroyed = false;
  static Child* Of(EFI_DHCP4_PROTOCOL* self) { return reinterpret_cast<Child*>(self); }
};

struct FakeDhcp4Service::Impl {
  static EFI_STATUS EFIAPI GetModeData(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode) {
    Child* child = Child::Of(self);
    *mode = {};
    mode->State = child->state;
    if (child->state == Dhcp4Bound) {
      mode->ClientAddress = child->service->client;
      mode->SubnetMask = child->service->mask;
      mode->RouterAddress = child->service->router;
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_CONFIG_DATA* config) {
    auto& options = Child::Of(self)->service->requestedOptions;
    options.clear();
    for (uint32_t i = 0; i < config->OptionCount; ++i) {
      EFI_DHCP4_PACKET_OPTION* o = config->OptionList[i];
      options.push_back(o->OpCode);
      options.push_back(o->Length);
      options.insert(options.end(), o->Data, o->Data + o->Length);
    }
    return EFI_SUCCESS;
  }
  static void EFIAPI Finish(EFI_EVENT, void* context) {
    auto* child = static_cast<Child*>(context);
    child->state = child->service->finalState;
    Bs().SignalEvent(child->completion);
  }
  static EFI_STATUS EFIAPI Start(EFI_DHCP4_PROTOCOL* self, EFI_EVENT completion) {
    Child* child = Child::Of(self);
    ++child->service->starts;
    child->state = Dhcp4Selecting;
    child->completion = completion;
    if (child->service->completeAfter >= 0) {
      Bs().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Finish, child, &child->timer);
      Bs().SetTimer(child->timer, TimerRelative, child->service->completeAfter);
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Stop(EFI_DHCP4_PROTOCOL* self) {
    Child* child = Child::Of(self);
    if (child->timer != nullptr) Bs().CloseEvent(std::exchange(child->timer, nullptr));
    child->state = Dhcp4Stopped;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
    auto* service = OwnedBinding::Owner<FakeDhcp4Service>(self);
    auto child = std::make_unique<Child>();
    child->service = service;
    child->state = service->initialState;
    child->protocol.GetModeData = GetModeData;
    child->protocol.Configure = Configure;
    child->protocol.Start = Start;
    child->protocol.Stop = Stop;
    if (service->failOpen) {
      child->handle = FakeFirmware::Current().NewHandle();
    } else {
      child->handle = NewChildHandle(EFI_DHCP4_PROTOCOL_GUID, &child->protocol);
    }
    *handle = child->handle;
    service->children_.push_back(std::move(child));
    ++service->childrenCreated;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
    auto* service = OwnedBinding::Owner<FakeDhcp4Service>(self);
    for (auto& child : service->children_) {
      if (child->handle == handle && !child->destroyed) {
        child->destroyed = true;
        if (child->timer != nullptr) Bs().CloseEvent(std::exchange(child->timer, nullptr));
        FakeFirmware::Current().Uninstall(handle, EFI_DHCP4_PROTOCOL_GUID, &child->protocol);
        ++service->childrenDestroyed;
        return EFI_SUCCESS;
      }
    }
    return EFI_INVALID_PARAMETER;
  }
};

FakeDhcp4Service::FakeDhcp4Service(EFI_HANDLE controller) : controller_(controller) {
  binding_.protocol = {Impl::CreateChild, Impl::DestroyChild};
  binding_.owner = this;
  FakeFirmware::Current().Install(&controller_, EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                  &binding_.protocol);
}

FakeDhcp4Service::~FakeDhcp4Service() = default;

// ---- TCP4 -------------------------------------------------------------------------------------

struct FakeTcp4Service::Child {
  EFI_TCP4_PROTOCOL protocol{};  // first
  FakeTcp4Service* service = nullptr;
  EFI_HANDLE handle = nullptr;
  static Child* Of(EFI_TCP4_PROTOCOL* self) { return reinterpret_cast<Child*>(self); }
};

struct FakeTcp4Service::Impl {
  static EFI_STATUS EFIAPI Configure(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONFIG_DATA* config) {
    FakeTcp4Service& service = *Child::Of(self)->service;
    if (config == nullptr) {  // the instance is reset: its connection is gone
      ++service.resets;
      service.wire_.clear();
      service.finished_ = false;
      service.pendingReceive_ = nullptr;
      return EFI_SUCCESS;
    }
    service.config = *config;
    if (config->ControlOption != nullptr) service.option = *config->ControlOption;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Transmit(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    FakeTcp4Service& service = *Child::Of(self)->service;
    EFI_TCP4_TRANSMIT_DATA* tx = token->Packet.TxData;
    std::string text;
    for (uint32_t i = 0; i < tx->FragmentCount; ++i)
      text.append(static_cast<const char*>(tx->FragmentTable[i].FragmentBuffer),
                  tx->FragmentTable[i].FragmentLength);
    service.sent.push_back(text);
    service.pendingTransmits.push_back(token);
    if (service.completeInTransmit) service.CompleteTransmits();
    if (service.server && !service.finished_) {
      uint64_t due = FakeFirmware::Current().Now();
      for (Datagram& segment : service.server(text)) {
        due += segment.delay;
        service.wire_.push_back({due, std::move(segment.bytes), false});
      }
      if (service.closeAfterReply) service.CloseByServer();
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Connect(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_TOKEN* token) {
    FakeTcp4Service& service = *Child::Of(self)->service;
    ++service.connects;
    service.wire_.clear();
    service.finished_ = false;
    token->CompletionToken.Status = EFI_SUCCESS;
    Bs().SignalEvent(token->CompletionToken.Event);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Receive(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    FakeTcp4Service& service = *Child::Of(self)->service;
    if (service.pendingReceive_ != nullptr) return EFI_ACCESS_DENIED;
    if (service.finished_ && service.wire_.empty()) return EFI_CONNECTION_FIN;
    service.pendingReceive_ = token;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Cancel(EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token) {
    FakeTcp4Service& service = *Child::Of(self)->service;
    ++service.cancels;
    if (service.pendingReceive_ == nullptr ||
        (token != nullptr && token != &service.pendingReceive_->CompletionToken))
      return EFI_NOT_FOUND;
    EFI_TCP4_IO_TOKEN* pending = std::exchange(service.pendingReceive_, nullptr);
    pending->CompletionToken.Status = EFI_ABORTED;
    Bs().SignalEvent(pending->CompletionToken.Event);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Routes(EFI_TCP4_PROTOCOL* self, BOOLEAN, EFI_IPv4_ADDRESS* subnet,
                                  EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway) {
    Child::Of(self)->service->routes.push_back({*subnet, *mask, *gateway});
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Close(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CLOSE_TOKEN* token) {
    FakeTcp4Service& service = *Child::Of(self)->service;
    ++service.closes;
    service.wire_.clear();
    service.finished_ = true;
    token->CompletionToken.Status = EFI_SUCCESS;
    Bs().SignalEvent(token->CompletionToken.Event);
    return EFI_SUCCESS;
  }
  // One millisecond passes; the front segment, when due, fills the pending receive.
  static EFI_STATUS EFIAPI Poll(EFI_TCP4_PROTOCOL* self) {
    FakeTcp4Service& service = *Child::Of(self)->service;
    FakeFirmware::Current().AdvanceTime(10'000);
    if (service.pendingReceive_ == nullptr || service.wire_.empty() ||
        service.wire_.front().due > FakeFirmware::Current().Now())
      return EFI_SUCCESS;
    EFI_TCP4_IO_TOKEN* token = std::exchange(service.pendingReceive_, nullptr);
    Segment& front = service.wire_.front();
    if (front.fin) {
      service.wire_.pop_front();
      token->CompletionToken.Status = EFI_CONNECTION_FIN;
    } else {
      EFI_TCP4_RECEIVE_DATA& rx = *token->Packet.RxData;
      size_t length = std::min<size_t>(front.bytes.size(), rx.FragmentTable[0].FragmentLength);
      std::memcpy(rx.FragmentTable[0].FragmentBuffer, front.bytes.data(), length);
      rx.FragmentTable[0].FragmentLength = static_cast<uint32_t>(length);
      rx.DataLength = static_cast<uint32_t>(length);
      front.bytes.erase(front.bytes.begin(), front.bytes.begin() + static_cast<ptrdiff_t>(length));
      if (front.bytes.empty()) service.wire_.pop_front();
      token->CompletionToken.Status = EFI_SUCCESS;
    }
    Bs().SignalEvent(token->CompletionToken.Event);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
    auto* service = OwnedBinding::Owner<FakeTcp4Service>(self);
    auto child = std::make_unique<Child>();
    child->service = service;
    child->protocol.Configure = Configure;
    child->protocol.Transmit = Transmit;
    child->protocol.Connect = Connect;
    child->protocol.Receive = Receive;
    child->protocol.Cancel = Cancel;
    child->protocol.Poll = Poll;
    child->protocol.Close = Close;
    child->protocol.Routes = Routes;
    child->handle = NewChildHandle(EFI_TCP4_PROTOCOL_GUID, &child->protocol);
    *handle = child->handle;
    service->children_.push_back(std::move(child));
    ++service->childrenCreated;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE) {
    return EFI_SUCCESS;
  }
};

FakeTcp4Service::FakeTcp4Service(EFI_HANDLE controller) : controller_(controller) {
  binding_.protocol = {Impl::CreateChild, Impl::DestroyChild};
  binding_.owner = this;
  FakeFirmware::Current().Install(&controller_, EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                  &binding_.protocol);
}

FakeTcp4Service::~FakeTcp4Service() = default;

void FakeTcp4Service::CloseByServer() {
  finished_ = true;
  wire_.push_back({FakeFirmware::Current().Now(), {}, true});
}

void FakeTcp4Service::CompleteTransmits() {
  for (EFI_TCP4_IO_TOKEN* token : std::exchange(pendingTransmits, {})) {
    token->CompletionToken.Status = transmitStatus;
    Bs().SignalEvent(token->CompletionToken.Event);
  }
}

}  // namespace fake

namespace fake {

// ---- MNP --------------------------------------------------------------------------------------

struct MnpDelivered {
  EFI_MANAGED_NETWORK_RECEIVE_DATA data{};
  Bytes bytes;
};

struct FakeMnpService::Child {
  EFI_MANAGED_NETWORK_PROTOCOL protocol{};  // first
  FakeMnpService* service = nullptr;
  EFI_HANDLE handle = nullptr;
  bool destroyed = false;
  bool configured = false;
  uint16_t filter = 0;
  std::deque<EFI_MANAGED_NETWORK_COMPLETION_TOKEN*> receives;
  std::vector<EFI_MANAGED_NETWORK_COMPLETION_TOKEN*> transmits;
  std::vector<std::unique_ptr<MnpDelivered>> delivered;
  EFI_EVENT recycle = nullptr;
  static Child* Of(EFI_MANAGED_NETWORK_PROTOCOL* self) { return reinterpret_cast<Child*>(self); }
};

struct FakeMnpService::Impl {
  static EFI_STATUS EFIAPI GetModeData(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                       EFI_MANAGED_NETWORK_CONFIG_DATA*,
                                       EFI_SIMPLE_NETWORK_MODE* snp) {
    if (snp != nullptr) {
      *snp = {};
      snp->HwAddressSize = 6;
      snp->MediaHeaderSize = 14;
      snp->MaxPacketSize = 1500;
      std::memcpy(snp->CurrentAddress.Addr, Child::Of(self)->service->mac_.data(), 6);
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                     EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
    Child* child = Child::Of(self);
    child->configured = config != nullptr;
    if (config != nullptr) {
      child->filter = config->ProtocolTypeFilter;
      child->service->filter = config->ProtocolTypeFilter;
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Transmit(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                    EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    Child* child = Child::Of(self);
    FakeMnpService& service = *child->service;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA* tx = token->Packet.TxData;
    if (tx->DestinationAddress != nullptr) return EFI_UNSUPPORTED;  // frames carry their header
    Bytes frame;
    for (uint16_t i = 0; i < tx->FragmentCount; ++i) {
      auto* p = static_cast<const uint8_t*>(tx->FragmentTable[i].FragmentBuffer);
      frame.insert(frame.end(), p, p + tx->FragmentTable[i].FragmentLength);
    }
    if (frame.size() != tx->HeaderLength + tx->DataLength) return EFI_INVALID_PARAMETER;
    service.sent.push_back(frame);
    if (service.peer) {
      for (Datagram& d : service.peer(frame)) service.Inject(d.bytes, d.delay);
    }
    child->transmits.push_back(token);
    ++service.pendingTransmits;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Receive(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                   EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    Child::Of(self)->receives.push_back(token);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Cancel(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
    Child* child = Child::Of(self);
    auto it = std::find(child->receives.begin(), child->receives.end(), token);
    if (it == child->receives.end()) return EFI_NOT_FOUND;
    child->receives.erase(it);
    token->Status = EFI_ABORTED;
    Bs().SignalEvent(token->Event);
    return EFI_SUCCESS;
  }
  static void Deliver(FakeMnpService& service) {
    uint64_t now = FakeFirmware::Current().Now();
    for (size_t i = 0; i < service.wire_.size();) {
      if (service.wire_[i].first > now) {
        ++i;
        continue;
      }
      Bytes frame = std::move(service.wire_[i].second);
      service.wire_.erase(service.wire_.begin() + static_cast<ptrdiff_t>(i));
      if (frame.size() < 14) continue;  // a runt never leaves the card
      uint16_t etherType = static_cast<uint16_t>((frame[12] << 8) | frame[13]);
      for (auto& child : service.children_) {
        if (child->destroyed || !child->configured || child->receives.empty()) continue;
        if (child->filter != 0 && child->filter != etherType) continue;
        auto record = std::make_unique<MnpDelivered>();
        record->bytes = frame;
        record->data.RecycleEvent = child->recycle;
        record->data.PacketLength = static_cast<uint32_t>(frame.size());
        record->data.HeaderLength = 14;
        record->data.AddressLength = 6;
        record->data.DataLength = static_cast<uint32_t>(frame.size() - 14);
        record->data.ProtocolType = etherType;
        record->data.MediaHeader = record->bytes.data();
        record->data.DestinationAddress = record->bytes.data();
        record->data.SourceAddress = record->bytes.data() + 6;
        record->data.PacketData = record->bytes.data() + 14;
        EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = child->receives.front();
        child->receives.pop_front();
        token->Packet.RxData = &record->data;
        token->Status = EFI_SUCCESS;
        child->delivered.push_back(std::move(record));
        Bs().SignalEvent(token->Event);
      }
    }
  }
  static EFI_STATUS EFIAPI Poll(EFI_MANAGED_NETWORK_PROTOCOL* self) {
    FakeMnpService& service = *Child::Of(self)->service;
    FakeFirmware::Current().AdvanceTime(10'000);
    for (auto& child : service.children_) {
      for (auto* token : std::exchange(child->transmits, {})) {
        token->Status = EFI_SUCCESS;
        --service.pendingTransmits;
        Bs().SignalEvent(token->Event);
      }
    }
    Deliver(service);
    return EFI_SUCCESS;
  }
  static void EFIAPI Recycled(EFI_EVENT, void*) {}
  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
    auto* service = OwnedBinding::Owner<FakeMnpService>(self);
    auto child = std::make_unique<Child>();
    child->service = service;
    child->protocol.GetModeData = GetModeData;
    child->protocol.Configure = Configure;
    child->protocol.Transmit = Transmit;
    child->protocol.Receive = Receive;
    child->protocol.Cancel = Cancel;
    child->protocol.Poll = Poll;
    Bs().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Recycled, nullptr, &child->recycle);
    child->handle = NewChildHandle(EFI_MANAGED_NETWORK_PROTOCOL_GUID, &child->protocol);
    *handle = child->handle;
    service->children_.push_back(std::move(child));
    ++service->childrenCreated;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
    auto* service = OwnedBinding::Owner<FakeMnpService>(self);
    for (auto& child : service->children_) {
      if (child->handle == handle && !child->destroyed) {
        child->destroyed = true;
        FakeFirmware::Current().Uninstall(handle, EFI_MANAGED_NETWORK_PROTOCOL_GUID,
                                          &child->protocol);
        ++service->childrenDestroyed;
        return EFI_SUCCESS;
      }
    }
    return EFI_INVALID_PARAMETER;
  }
};

FakeMnpService::FakeMnpService(EFI_HANDLE controller, std::array<uint8_t, 6> mac)
    : controller_(controller), mac_(mac) {
  binding_.protocol = {Impl::CreateChild, Impl::DestroyChild};
  binding_.owner = this;
  FakeFirmware::Current().Install(&controller_, EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL_GUID,
                                  &binding_.protocol);
}

// Frames still in flight are aborted, as a stopping service would, so their owners free them.
FakeMnpService::~FakeMnpService() {
  for (auto& child : children_) {
    for (auto* token : std::exchange(child->transmits, {})) {
      token->Status = EFI_ABORTED;
      Bs().SignalEvent(token->Event);
    }
  }
}

void FakeMnpService::Inject(Bytes frame, uint64_t delay) {
  wire_.emplace_back(FakeFirmware::Current().Now() + delay, std::move(frame));
}

size_t FakeMnpService::PendingReceives() const {
  size_t count = 0;
  for (auto& child : children_) count += child->receives.size();
  return count;
}

}  // namespace fake
