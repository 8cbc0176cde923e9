#include "net/ppp/PppSession.h"

#include "net/ppp/Md5Digest.h"
#include "net/trace/NetDebugPrint.h"

namespace net {
namespace {

bool Negotiating(PppState state) {
  return state == PppState::ReqSent || state == PppState::AckRcvd || state == PppState::AckSent;
}

// States in which the link is gone or going: the session cannot go on.
bool Down(PppState state) {
  return state == PppState::Starting || state == PppState::Closed || state == PppState::Stopped ||
         state == PppState::Closing || state == PppState::Stopping;
}

}  // namespace

PppSession::PppSession(PppAccount account, Sender send, std::function<uint32_t()> random)
    : account_(std::move(account)), send_(std::move(send)), random_(std::move(random)) {
  lcpOwn_.magic = random_();
}

EFI_STATUS PppSession::Send(uint16_t protocol, uint8_t code, uint8_t identifier,
                            std::span<const uint8_t> data) {
  std::vector<uint8_t> packet = BuildPppPacket(code, identifier, data);
  return send_(protocol, packet);
}

void PppSession::Start() {
  NET_DebugPrint(kNetTraceAll, "!!PPP LCP Configure Request!!\n");
  lcp_ = PppState::ReqSent;
  lcpRequest_ = {};
  SendLcpRequest();
}

EFI_STATUS PppSession::SendLcpRequest() {
  NET_DebugPrint(kNetTraceAll, "PPP LCP Configure Request\n");
  lcpRequest_.active = true;
  lcpRequest_.identifier = ++requestId_;
  lcpRequest_.ticks = 0;
  return Send(kPppProtocolLcp, kConfigureRequest, lcpRequest_.identifier,
              BuildLcpRequestOptions(lcpOwn_));
}

EFI_STATUS PppSession::SendPapRequest() {
  NET_DebugPrint(kNetTraceAll, "PAP Send Authentication\n");
  papRequest_.active = true;
  papRequest_.identifier = ++requestId_;
  papRequest_.ticks = 0;
  std::vector<uint8_t> data;
  data.push_back(static_cast<uint8_t>(account_.name.size()));
  data.insert(data.end(), account_.name.begin(), account_.name.end());
  data.push_back(static_cast<uint8_t>(account_.password.size()));
  data.insert(data.end(), account_.password.begin(), account_.password.end());
  return Send(kPppProtocolPap, 1, papRequest_.identifier, data);
}

EFI_STATUS PppSession::SendIpcpRequest() {
  NET_DebugPrint(kNetTraceAll, "NCP_IP_Send_Config_Req\n");
  ipcpRequest_.active = true;
  ipcpRequest_.identifier = ++requestId_;
  ipcpRequest_.ticks = 0;
  return Send(kPppProtocolIpcp, kConfigureRequest, ipcpRequest_.identifier,
              BuildIpcpRequestOptions(ipcpOwn_));
}

void PppSession::SendCodeReject(uint16_t protocol, const PppPacket& packet) {
  Send(protocol, kCodeReject, packet.identifier, packet.packet);
}

void PppSession::SendProtocolReject(const PppPacket& packet, std::span<const uint8_t> payload) {
  Send(kPppProtocolLcp, kProtocolReject, packet.identifier, payload);
}

void PppSession::Fail(PppoeFailure failure) {
  if (failure_ == PppoeFailure::None) failure_ = failure;
}

void PppSession::OnPacket(std::span<const uint8_t> payload) {
  auto packet = ParsePppPacket(payload);
  if (!packet) {
    NET_DebugPrint(kNetTraceAll, "PPP packet is malformed\n");
    return;
  }
  switch (packet->protocol) {
    case kPppProtocolIp:  // no IP is carried on this link
      break;
    case kPppProtocolLcp:
      OnLcp(*packet);
      break;
    case kPppProtocolPap:
      OnPap(*packet);
      break;
    case kPppProtocolChap:
      OnChap(*packet);
      break;
    case kPppProtocolIpcp:
      OnIpcp(*packet);
      break;
    default:
      // Only an open link rejects protocols; before that the peer's packets are early.
      if (lcp_ == PppState::Opened) SendProtocolReject(*packet, payload);
      break;
  }
}

void PppSession::OnLcp(const PppPacket& packet) {
  NET_DebugPrint(kNetTraceAll, "LCPCurrentState = %x\n", static_cast<uint8_t>(lcp_));
  if (lcp_ == PppState::Initial || lcp_ == PppState::Starting || lcp_ == PppState::Closed ||
      lcp_ == PppState::Stopped)
    return;
  bool closingDown = lcp_ == PppState::Closing || lcp_ == PppState::Stopping;
  switch (packet.code) {
    case kConfigureRequest:
      if (!closingDown) OnLcpRequest(packet);
      break;
    case kConfigureAck:
    case kConfigureNak:
    case kConfigureReject:
      if (!closingDown) OnLcpOwnAnswer(packet);
      break;
    case kTerminateRequest:
      Send(kPppProtocolLcp, kTerminateAck, packet.identifier, packet.data);
      // The peer ends the link: nothing on it can succeed any more.
      lcp_ = PppState::Stopped;
      Fail(PppoeFailure::LcpFail);
      break;
    case kTerminateAck:
      if (lcp_ == PppState::Closing) lcp_ = PppState::Closed;
      if (lcp_ == PppState::Stopping) lcp_ = PppState::Stopped;
      break;
    case kCodeReject:
      if (lcp_ != PppState::Opened) lcp_ = PppState::Stopped;
      break;
    case kEchoRequest:
      if (!closingDown) {
        // The reply carries the magic number this side last sent.
        std::vector<uint8_t> data;
        AppendBe32(data, lcpOwn_.magic);
        if (packet.data.size() > 4)
          data.insert(data.end(), packet.data.begin() + 4, packet.data.end());
        NET_DebugPrint(kNetTraceAll, "LCP Send Echo Reply\n");
        Send(kPppProtocolLcp, kEchoReply, packet.identifier, data);
      }
      break;
    case kEchoReply:
      if (lcp_ != PppState::Opened) SendCodeReject(kPppProtocolLcp, packet);
      break;
    case kDiscardRequest:
      break;
    default:
      SendCodeReject(kPppProtocolLcp, packet);
      break;
  }
}

void PppSession::OnLcpRequest(const PppPacket& packet) {
  LcpRequestAnswer answer = CheckLcpRequest(packet.data, lcpOwn_.magic, random_());
  bool acked = answer.code == kConfigureAck;
  if (acked) {
    auth_ = answer.auth;
    if (answer.peerMru) peerMru_ = *answer.peerMru;
  }
  if (lcp_ == PppState::Opened) SendLcpRequest();
  Send(kPppProtocolLcp, answer.code, packet.identifier, answer.data);
  switch (lcp_) {
    case PppState::ReqSent:
      if (acked) lcp_ = PppState::AckSent;
      break;
    case PppState::AckRcvd:
      if (acked) {
        lcp_ = PppState::Opened;
        OnLcpOpened();
      }
      break;
    case PppState::AckSent:
      if (!acked) lcp_ = PppState::ReqSent;
      break;
    case PppState::Opened:
      lcp_ = acked ? PppState::AckSent : PppState::ReqSent;
      break;
    default:
      break;
  }
}

// Answers to this side's request count only with its identifier.
void PppSession::OnLcpOwnAnswer(const PppPacket& packet) {
  if (!lcpRequest_.active || packet.identifier != lcpRequest_.identifier) return;
  if (packet.code == kConfigureAck) {
    lcpRequest_.active = false;
    if (lcp_ == PppState::ReqSent) {
      lcp_ = PppState::AckRcvd;
    } else if (lcp_ == PppState::AckSent) {
      lcp_ = PppState::Opened;
      OnLcpOpened();
    } else {
      SendLcpRequest();
      lcp_ = PppState::ReqSent;
    }
    return;
  }
  // A peer that never agrees must not keep the link negotiating for ever.
  if (++lcpRequest_.resends > kPppMaxResends) {
    lcpRequest_.active = false;
    lcp_ = PppState::Stopped;
    Fail(PppoeFailure::LcpFail);
    return;
  }
  if (packet.code == kConfigureNak) {
    ApplyLcpNak(lcpOwn_, packet.data, random_());
  } else {
    ApplyLcpReject(lcpOwn_, packet.data);
  }
  SendLcpRequest();
  if (lcp_ != PppState::AckSent) lcp_ = PppState::ReqSent;
}

void PppSession::OnLcpOpened() {
  NET_DebugPrint(kNetTraceAll, "Set LCPCurrentState to OPENED\n");
  lcpRequest_.active = false;
  if (auth_ == PppAuth::Pap) {
    NET_DebugPrint(kNetTraceAll, "!!PPP PAP Configure Request!!\n");
    papRequest_ = {};
    SendPapRequest();
  } else if (auth_ == PppAuth::Chap) {
    // The peer challenges; until it decides, the last response is resent.
    chapResponse_ = {};
    chapResponse_.active = true;
  } else {
    OnAuthenticated();
  }
}

void PppSession::OnPap(const PppPacket& packet) {
  NET_DebugPrint(kNetTraceAll, "PPP_PAP_Interpret\n");
  if (!papRequest_.active || packet.identifier != papRequest_.identifier) return;
  papRequest_.active = false;
  if (packet.code == 2) {
    NET_DebugPrint(kNetTraceAll, "Authentication Success\n");
    OnAuthenticated();
  } else if (packet.code == 3) {
    Fail(PppoeFailure::PapFail);
  }
}

// A challenge is answered with MD5 over its identifier, the secret and its value (RFC 1994).
// The secret never reaches the trace, nor does its length.
void PppSession::OnChap(const PppPacket& packet) {
  NET_DebugPrint(kNetTraceAll, "PPP_CHAP_Interpret\n");
  if (lcp_ != PppState::Opened || auth_ != PppAuth::Chap) return;
  switch (packet.code) {
    case kChapChallenge:
      AnswerChallenge(packet);
      break;
    case kChapSuccess:
      if (!chapResponse_.active || packet.identifier != chapResponse_.identifier) return;
      chapResponse_.active = false;
      NET_DebugPrint(kNetTraceAll, "Authentication Success\n");
      OnAuthenticated();
      break;
    case kChapFailure:
      if (packet.identifier != chapResponse_.identifier) return;
      chapResponse_.active = false;
      Fail(PppoeFailure::ChapFail);
      break;
    default:
      break;
  }
}

void PppSession::AnswerChallenge(const PppPacket& packet) {
  std::span<const uint8_t> data = packet.data;
  if (data.empty() || data[0] == 0 || size_t{data[0]} + 1 > data.size()) {
    NET_DebugPrint(kNetTraceAll, "CHAP challenge is malformed\n");
    return;
  }
  std::span<const uint8_t> value = data.subspan(1, data[0]);
  NET_DebugPrint(kNetTraceAll, "NamePacket->ValueLength = %d\n", static_cast<int>(value.size()));
  std::vector<uint8_t> input;
  input.reserve(1 + account_.password.size() + value.size());
  input.push_back(packet.identifier);
  input.insert(input.end(), account_.password.begin(), account_.password.end());
  input.insert(input.end(), value.begin(), value.end());
  std::array<uint8_t, kMd5DigestSize> digest = MD5_Digest(input);
  chapAnswer_.clear();
  chapAnswer_.push_back(static_cast<uint8_t>(kMd5DigestSize));
  chapAnswer_.insert(chapAnswer_.end(), digest.begin(), digest.end());
  chapAnswer_.insert(chapAnswer_.end(), account_.name.begin(), account_.name.end());
  // Each challenge (the peer's resend or a later one) restarts the wait for its verdict; once
  // authenticated, a later challenge is answered but no longer waited for.
  chapResponse_.active = !authenticated_;
  chapResponse_.identifier = packet.identifier;
  SendChapResponse();
}

EFI_STATUS PppSession::SendChapResponse() {
  chapResponse_.ticks = 0;
  if (chapAnswer_.empty()) return EFI_NOT_READY;  // no challenge yet: only the wait is counted
  NET_DebugPrint(kNetTraceAll, "CHAP Send Response\n");
  return Send(kPppProtocolChap, kChapResponse, chapResponse_.identifier, chapAnswer_);
}

// Only the first success starts IPCP; a later one changes nothing.
void PppSession::OnAuthenticated() {
  if (authenticated_) return;
  authenticated_ = true;
  NET_DebugPrint(kNetTraceAll, "!!PPP IPCP Configure Request!!\n");
  ipcp_ = PppState::ReqSent;
  ipcpRequest_ = {};
  SendIpcpRequest();
}

void PppSession::OnIpcp(const PppPacket& packet) {
  NET_DebugPrint(kNetTraceAll, "PPP NCP IP Interpret\n");
  if (!authenticated_ || Down(ipcp_) || ipcp_ == PppState::Initial) return;
  switch (packet.code) {
    case kConfigureRequest:
      OnIpcpRequest(packet);
      break;
    case kConfigureAck:
    case kConfigureNak:
    case kConfigureReject:
      OnIpcpOwnAnswer(packet);
      break;
    case kTerminateRequest:
      Send(kPppProtocolIpcp, kTerminateAck, packet.identifier, packet.data);
      ipcp_ = PppState::Stopped;
      Fail(PppoeFailure::IpcpFail);
      break;
    case kTerminateAck:
      break;
    default:
      SendCodeReject(kPppProtocolIpcp, packet);
      break;
  }
}

void PppSession::OnIpcpRequest(const PppPacket& packet) {
  IpcpRequestAnswer answer = CheckIpcpRequest(packet.data);
  bool acked = answer.code == kConfigureAck;
  if (acked && answer.peerAddress) peerAddress_ = answer.peerAddress;
  if (ipcp_ == PppState::Opened) SendIpcpRequest();
  Send(kPppProtocolIpcp, answer.code, packet.identifier, answer.data);
  switch (ipcp_) {
    case PppState::ReqSent:
      if (acked) ipcp_ = PppState::AckSent;
      break;
    case PppState::AckRcvd:
      if (acked) ipcp_ = PppState::Opened;
      break;
    case PppState::AckSent:
      if (!acked) ipcp_ = PppState::ReqSent;
      break;
    case PppState::Opened:
      ipcp_ = acked ? PppState::AckSent : PppState::ReqSent;
      break;
    default:
      break;
  }
}

void PppSession::OnIpcpOwnAnswer(const PppPacket& packet) {
  if (!ipcpRequest_.active || packet.identifier != ipcpRequest_.identifier) return;
  if (packet.code == kConfigureAck) {
    ipcpRequest_.active = false;
    if (ipcp_ == PppState::ReqSent) {
      ipcp_ = PppState::AckRcvd;
    } else if (ipcp_ == PppState::AckSent) {
      ipcp_ = PppState::Opened;
    } else {
      SendIpcpRequest();
      ipcp_ = PppState::ReqSent;
    }
    return;
  }
  if (++ipcpRequest_.resends > kPppMaxResends) {
    ipcpRequest_.active = false;
    ipcp_ = PppState::Stopped;
    Fail(PppoeFailure::IpcpFail);
    return;
  }
  if (packet.code == kConfigureNak) {
    // Suggestions the client does not know are only hints; they are not asked for.
    ApplyIpcpNak(ipcpOwn_, packet.data);
  } else if (!ApplyIpcpReject(ipcpOwn_, packet.data)) {
    NET_DebugPrint(kNetTraceAll, "[NCP_IP_Configure_Reject_Check] NCP_IP_ADDRESS rejected\n");
    ipcp_ = PppState::Stopped;
    lcp_ = PppState::Stopped;
    Fail(PppoeFailure::IpcpFail);
    return;
  }
  SendIpcpRequest();
  if (ipcp_ != PppState::AckSent) ipcp_ = PppState::ReqSent;
}

bool PppSession::Resend(Pending& pending, PppoeFailure failure, EFI_STATUS (PppSession::*send)()) {
  if (!pending.active || ++pending.ticks < kPppRestartTicks) return true;
  if (pending.resends >= kPppMaxResends) {
    pending.active = false;
    Fail(failure);
    return false;
  }
  ++pending.resends;
  int resends = pending.resends;
  (this->*send)();
  pending.resends = resends;
  return true;
}

PppoeFailure PppSession::OnTick() {
  if (failure_ != PppoeFailure::None) return failure_;
  if (Down(lcp_)) Fail(PppoeFailure::LcpFail);
  if (Negotiating(lcp_)) Resend(lcpRequest_, PppoeFailure::LcpFail, &PppSession::SendLcpRequest);
  if (lcp_ == PppState::Opened && !authenticated_ && auth_ == PppAuth::Pap)
    Resend(papRequest_, PppoeFailure::PapFail, &PppSession::SendPapRequest);
  if (lcp_ == PppState::Opened && !authenticated_ && auth_ == PppAuth::Chap)
    Resend(chapResponse_, PppoeFailure::ChapFail, &PppSession::SendChapResponse);
  if (authenticated_ && Down(ipcp_)) Fail(PppoeFailure::IpcpFail);
  if (authenticated_ && Negotiating(ipcp_))
    Resend(ipcpRequest_, PppoeFailure::IpcpFail, &PppSession::SendIpcpRequest);
  return failure_;
}

}  // namespace net
