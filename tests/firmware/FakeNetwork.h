// Network services for host tests on the fake firmware: a clock for GetTime, a status-code
// sink, and UDP4, TCP4 and DHCP4 service bindings whose children talk to scripted peers.
// Time moves only when the product polls or stalls, so loss, delay and time-outs are exact.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/uefi/Dhcp4.h"
#include "platform/uefi/ManagedNetwork.h"
#include "platform/uefi/StatusCode.h"
#include "platform/uefi/Tcp4.h"
#include "platform/uefi/Udp4.h"

namespace fake {

// GetTime reads the fake firmware's clock; `start` is the wall time at clock zero.
void InstallClock(const EFI_TIME& start);

// Collects the ASCII texts of debug status codes.
class StatusCodeSink {
 public:
  StatusCodeSink();
  ~StatusCodeSink();
  const std::string& text() const { return text_; }
  size_t reports() const { return reports_; }
  void clear() { text_.clear(); }

 private:
  static EFI_STATUS EFIAPI Report(uint32_t type, uint32_t value, uint32_t instance,
                                  const EFI_GUID* caller, const EFI_STATUS_CODE_DATA* data);
  EFI_STATUS_CODE_RUNTIME_PROTOCOL protocol_{};
  EFI_HANDLE handle_ = nullptr;
  std::string text_;
  size_t reports_ = 0;
};

using Bytes = std::vector<uint8_t>;

// A service binding with a way back to the fake service that installed it.
struct OwnedBinding {
  EFI_SERVICE_BINDING_PROTOCOL protocol{};  // first: the interface pointer is the record
  void* owner = nullptr;
  template <typename T>
  static T* Owner(EFI_SERVICE_BINDING_PROTOCOL* self) {
    return static_cast<T*>(reinterpret_cast<OwnedBinding*>(self)->owner);
  }
};

// A datagram the peer sends back, `delay` (100 ns units) after the query was transmitted.
struct Datagram {
  Bytes bytes;
  uint64_t delay = 0;
};

struct FakeUdp4Child;

// A controller with a UDP4 service binding; each child answers through `peer`.
class FakeUdp4Service {
 public:
  explicit FakeUdp4Service(EFI_HANDLE controller);
  ~FakeUdp4Service();

  // What the peer sends for each transmitted datagram (nothing: the query is lost).
  std::function<std::vector<Datagram>(const Bytes& sent)> peer;
  // The status a transmission completes with.
  EFI_STATUS transmitStatus = EFI_SUCCESS;
  // Transmit completes only when polled this many times (never: the token stays pending).
  int transmitPolls = 1;
  bool neverCompleteTransmit = false;

  std::vector<Bytes> sent;
  std::vector<EFI_IP4_ROUTE_TABLE> routes;
  EFI_UDP4_CONFIG_DATA config{};
  size_t childrenCreated = 0;
  size_t childrenDestroyed = 0;
  size_t cancels = 0;
  size_t recycled = 0;
  // Receptions still queued in any child (a cancelled or completed one is not).
  size_t PendingReceives() const;
  FakeUdp4Child* LastChild() const;

  struct Impl;

 private:
  friend struct FakeUdp4Child;
  OwnedBinding binding_;
  EFI_HANDLE controller_;
  std::vector<std::unique_ptr<FakeUdp4Child>> children_;
};

// A controller with a DHCP4 service binding; each child runs a scripted exchange.
class FakeDhcp4Service {
 public:
  explicit FakeDhcp4Service(EFI_HANDLE controller);
  ~FakeDhcp4Service();

  EFI_DHCP4_STATE initialState = Dhcp4Init;
  // When the exchange completes after Start (100 ns units); negative: never.
  int64_t completeAfter = 30'000'000;
  // The state the exchange ends in.
  EFI_DHCP4_STATE finalState = Dhcp4Bound;
  EFI_IPv4_ADDRESS client{{10, 0, 2, 15}};
  EFI_IPv4_ADDRESS mask{{255, 255, 255, 0}};
  EFI_IPv4_ADDRESS router{{10, 0, 2, 2}};
  bool failOpen = false;

  std::vector<uint8_t> requestedOptions;  // the last Configure's option list, flattened
  size_t childrenCreated = 0;
  size_t childrenDestroyed = 0;
  size_t starts = 0;

  struct Impl;

 private:
  OwnedBinding binding_;
  EFI_HANDLE controller_;
  struct Child;
  std::vector<std::unique_ptr<Child>> children_;
};

// A controller with a TCP4 service binding: enough of a connection for the transport layer.
class FakeTcp4Service {
 public:
  explicit FakeTcp4Service(EFI_HANDLE controller);
  ~FakeTcp4Service();

  EFI_STATUS transmitStatus = EFI_SUCCESS;
  // Completes the transmit token inside Transmit (a fast link) instead of on a later poll.
  bool completeInTransmit = false;
  std::vector<std::string> sent;
  EFI_TCP4_CONFIG_DATA config{};
  EFI_TCP4_OPTION option{};
  std::vector<EFI_TCP4_IO_TOKEN*> pendingTransmits;
  size_t childrenCreated = 0;
  // Completes every pending transmit token now.
  void CompleteTransmits();

  // The server: what it sends in answer to each request, segment by segment, each `delay`
  // after the one before (the first after the request). Nothing: a silent server.
  std::function<std::vector<Datagram>(const std::string& request)> server;
  // The server ends the connection now: once the bytes already sent are read, receives
  // complete with EFI_CONNECTION_FIN until the next Connect.
  void CloseByServer();
  // The server closes the connection after each reply.
  bool closeAfterReply = false;
  size_t connects = 0;
  size_t resets = 0;                        // Configure(null)
  size_t closes = 0;                        // Close, which completes at once
  std::vector<EFI_IP4_ROUTE_TABLE> routes;  // added by the instances
  size_t cancels = 0;
  size_t PendingReceives() const { return pendingReceive_ == nullptr ? 0 : 1; }

  struct Impl;

 private:
  OwnedBinding binding_;
  EFI_HANDLE controller_;
  struct Child;
  std::vector<std::unique_ptr<Child>> children_;
  struct Segment {
    uint64_t due = 0;
    Bytes bytes;
    bool fin = false;
  };
  std::deque<Segment> wire_;
  EFI_TCP4_IO_TOKEN* pendingReceive_ = nullptr;
  bool finished_ = false;
};

// A controller with a managed-network service binding: raw Ethernet frames to and from a
// scripted peer on the same segment.
class FakeMnpService {
 public:
  explicit FakeMnpService(EFI_HANDLE controller, std::array<uint8_t, 6> mac);
  ~FakeMnpService();

  // What the segment sends back for each transmitted frame.
  std::function<std::vector<Datagram>(const Bytes& frame)> peer;
  // Frames the segment sends unasked, `delay` from now.
  void Inject(Bytes frame, uint64_t delay = 0);

  std::vector<Bytes> sent;
  uint16_t filter = 0xFFFF;  // the last configured EtherType filter
  size_t childrenCreated = 0;
  size_t childrenDestroyed = 0;
  size_t pendingTransmits = 0;  // transmit tokens not yet completed
  size_t PendingReceives() const;

  struct Impl;

 private:
  OwnedBinding binding_;
  EFI_HANDLE controller_;
  std::array<uint8_t, 6> mac_;
  struct Child;
  std::vector<std::unique_ptr<Child>> children_;
  std::vector<std::pair<uint64_t, Bytes>> wire_;
};

}  // namespace fake
