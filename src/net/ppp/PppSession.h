// The PPP link inside a PPPoE session: LCP, authentication by PAP, CHAP-MD5 (or none) and IPCP,
// driven by received packets and the PPPoE timer's 0.5-second ticks. Every request is resent
// every three seconds until answered, ten times at most, so that no phase waits forever.
#pragma once

#include <functional>

#include "net/ppp/IpcpOptions.h"
#include "net/ppp/LcpOptions.h"
#include "net/pppoe/PppoeDiscovery.h"

namespace net {

enum class PppState : uint8_t {
  Initial = 0,
  Starting = 1,
  Closed = 2,
  Stopped = 3,
  Closing = 4,
  Stopping = 5,
  ReqSent = 6,
  AckRcvd = 7,
  AckSent = 8,
  Opened = 9,
};

// Ticks of 0.5 seconds between resends, and the number of resends before a phase fails.
inline constexpr int kPppRestartTicks = 6;
inline constexpr int kPppMaxResends = 10;

struct PppAccount {
  std::vector<uint8_t> name;      // at most 40 characters
  std::vector<uint8_t> password;  // at most 40 characters; never traced
};

class PppSession {
 public:
  using Sender = std::function<EFI_STATUS(uint16_t protocol, std::span<const uint8_t> packet)>;

  PppSession(PppAccount account, Sender send, std::function<uint32_t()> random);

  // The PPPoE session opened: LCP starts with its first Configure-Request.
  void Start();
  // A PPP payload of the session (protocol field first).
  void OnPacket(std::span<const uint8_t> payload);
  // One tick of the PPPoE timer: resends what is unanswered; returns the failure, if any.
  PppoeFailure OnTick();

  PppState lcpState() const { return lcp_; }
  PppState ipcpState() const { return ipcp_; }
  PppAuth auth() const { return auth_; }
  bool authenticated() const { return authenticated_; }
  PppoeFailure failure() const { return failure_; }
  const IpcpOwnOptions& ipcp() const { return ipcpOwn_; }
  std::optional<EFI_IPv4_ADDRESS> peerAddress() const { return peerAddress_; }
  uint16_t peerMru() const { return peerMru_; }
  uint32_t magic() const { return lcpOwn_.magic; }

 private:
  // A request waiting for its answer, with its resend count.
  struct Pending {
    bool active = false;
    uint8_t identifier = 0;
    int ticks = 0;
    int resends = 0;
  };

  EFI_STATUS Send(uint16_t protocol, uint8_t code, uint8_t identifier,
                  std::span<const uint8_t> data);
  EFI_STATUS SendLcpRequest();
  EFI_STATUS SendPapRequest();
  EFI_STATUS SendIpcpRequest();
  void SendCodeReject(uint16_t protocol, const PppPacket& packet);
  void SendProtocolReject(const PppPacket& packet, std::span<const uint8_t> payload);
  void OnLcp(const PppPacket& packet);
  void OnLcpRequest(const PppPacket& packet);
  void OnLcpOwnAnswer(const PppPacket& packet);
  void OnLcpOpened();
  void OnPap(const PppPacket& packet);
  void OnChap(const PppPacket& packet);
  void AnswerChallenge(const PppPacket& packet);
  EFI_STATUS SendChapResponse();
  void OnAuthenticated();
  void OnIpcp(const PppPacket& packet);
  void OnIpcpRequest(const PppPacket& packet);
  void OnIpcpOwnAnswer(const PppPacket& packet);
  void Fail(PppoeFailure failure);
  bool Resend(Pending& pending, PppoeFailure failure, EFI_STATUS (PppSession::*send)());

  PppAccount account_;
  Sender send_;
  std::function<uint32_t()> random_;
  uint8_t requestId_ = 0;
  PppState lcp_ = PppState::Initial;
  PppState ipcp_ = PppState::Initial;
  PppAuth auth_ = PppAuth::None;
  bool authenticated_ = false;
  PppoeFailure failure_ = PppoeFailure::None;
  LcpOwnOptions lcpOwn_;
  IpcpOwnOptions ipcpOwn_;
  std::optional<EFI_IPv4_ADDRESS> peerAddress_;
  uint16_t peerMru_ = kPppoeMru;
  Pending lcpRequest_;
  Pending papRequest_;
  Pending ipcpRequest_;
  Pending chapResponse_;             // the wait for the verdict on the last response
  std::vector<uint8_t> chapAnswer_;  // the last response's data, resent while unanswered
};

}  // namespace net
