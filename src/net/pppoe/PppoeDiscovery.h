// The PPPoE client's discovery exchange (PADI, PADO, PADR, PADS, PADT) and the checks of the
// session's frames, as a state machine fed with received frames and timer ticks. It sends
// through the caller's sender and knows nothing of the network service beneath.
#pragma once

#include <functional>
#include <vector>

#include "net/pppoe/PppoeWire.h"

namespace net {

enum class PppoeState : uint16_t {
  Idle = 0,
  PadiSent = 1,
  PadrSent = 2,
  SessionStage = 3,
  PadtReceived = 4,
};

enum class PppoeFailure : uint16_t {
  None = 0,
  DiscoveryFail = 1,
  LcpFail = 2,
  PapFail = 3,
  ChapFail = 4,
  IpcpFail = 5,
};

// Discovery frames are resent this many times, one per timer tick, before discovery fails.
inline constexpr uint32_t kPppoeDiscoveryRetries = 5;
// The timer's period in 100 ns units (0.5 seconds).
inline constexpr uint64_t kPppoeTimerPeriod = 5'000'000;

class PppoeDiscovery {
 public:
  using Sender = std::function<void(PppoeFrame&&)>;

  // `serviceName` is the Service-Name to ask for (may be empty: any service).
  PppoeDiscovery(const MacAddress& own, std::vector<uint8_t> serviceName, Sender send);

  // Sends the first PADI.
  void Start();
  // One tick of the 0.5-second timer: resends or gives up; in the session asks `sessionCheck`.
  void OnTimer();
  // A received 0x8863 frame.
  void OnDiscoveryFrame(std::span<const uint8_t> frame);
  // A received 0x8864 frame: its PPP payload when it belongs to this session, else nothing.
  std::optional<std::span<const uint8_t>> AcceptSessionFrame(std::span<const uint8_t> frame) const;
  // A session frame for a PPP packet of `protocol` addressed to the concentrator.
  PppoeFrame SessionFrame(uint16_t protocol, std::span<const uint8_t> packet) const;
  // Ends the session (a PADT while in it) and forgets the concentrator's names.
  void Terminate();

  // Runs when the PADS is accepted: the PPP layer starts LCP.
  std::function<void()> onSessionStarted;
  // Asked on every tick of the session stage: the PPP layer's failure, if any.
  std::function<PppoeFailure()> sessionCheck;

  PppoeState state() const { return state_; }
  PppoeFailure failure() const { return failure_; }
  void Fail(PppoeFailure failure) { failure_ = failure; }
  uint32_t hostUniq() const { return hostUniq_; }
  uint32_t retryCount() const { return retryCount_; }
  const MacAddress& ownMac() const { return own_; }
  const MacAddress& concentratorMac() const { return concentrator_; }
  std::array<uint8_t, 2> sessionId() const { return sessionId_; }
  const std::vector<uint8_t>& acName() const { return acName_; }
  const std::vector<uint8_t>& acCookie() const { return acCookie_; }

 private:
  struct OfferTags;

  void SendPadi();
  void SendPadr();
  void SendPadt();
  void Retransmit(const char* stateTrace, const char* sendTrace, const char* giveUpTrace,
                  void (PppoeDiscovery::*send)());
  void OnPado(const PppoeHeader& header, const std::vector<PppoeTag>& tags);
  void OnPads(const PppoeHeader& header, const std::vector<PppoeTag>& tags);
  void OnPadt(const PppoeHeader& header);
  std::array<uint8_t, 4> HostUniqBytes() const;
  bool AcceptConcentratorNames(const OfferTags& offer);

  MacAddress own_;
  MacAddress concentrator_{};
  std::array<uint8_t, 2> sessionId_{};
  std::vector<uint8_t> serviceName_;
  std::vector<uint8_t> acName_;
  std::vector<uint8_t> acCookie_;
  bool acNameKnown_ = false;
  bool acCookieKnown_ = false;
  Sender send_;
  PppoeState state_ = PppoeState::Idle;
  PppoeFailure failure_ = PppoeFailure::None;
  uint32_t hostUniq_ = 0;
  uint32_t retryCount_ = 0;
};

}  // namespace net
