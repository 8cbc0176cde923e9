#include "net/pppoe/PppoeDiscovery.h"

#include <algorithm>

#include "net/trace/NetDebugPrint.h"

namespace net {
namespace {

bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Tag values are not terminated: they are traced through a bounded, terminated copy.
struct Printable {
  explicit Printable(std::span<const uint8_t> value) {
    size_t length = std::min(value.size(), text.size() - 1);
    for (size_t i = 0; i < length; ++i) {
      uint8_t c = value[i];
      text[i] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
    }
    text[length] = '\0';
  }
  const char* c_str() const { return text.data(); }
  std::array<char, 65> text{};
};

const char* ErrorTagName(uint16_t type) {
  switch (type) {
    case kTagServiceNameError:
      return "Service-Name-Error";
    case kTagAcSystemError:
      return "AC-System-Error";
    default:
      return "Generic-Error";
  }
}

uint32_t LittleEndian32(const std::array<uint8_t, 4>& b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

bool IsErrorTag(uint16_t type) {
  return type == kTagServiceNameError || type == kTagAcSystemError || type == kTagGenericError;
}

}  // namespace

// What an offer or a confirmation says about itself.
struct PppoeDiscovery::OfferTags {
  bool hostUniq = false;
  bool hostUniqWrongLength = false;
  size_t hostUniqLength = 0;
  std::array<uint8_t, 4> hostUniqValue{};
  bool serviceName = false;
  std::span<const uint8_t> serviceNameValue;
  bool acName = false;
  std::span<const uint8_t> acNameValue;
  bool acCookie = false;
  std::span<const uint8_t> acCookieValue;
  uint16_t errorTag = 0;

  explicit OfferTags(const std::vector<PppoeTag>& tags) {
    for (const PppoeTag& tag : tags) {
      switch (tag.type) {
        case kTagServiceName:
          if (serviceName) NET_DebugPrint(kNetTraceAll, "more than one service name received\n");
          serviceName = true;
          serviceNameValue = tag.value;
          break;
        case kTagAcName:
          acName = true;
          acNameValue = tag.value;
          break;
        case kTagAcCookie:
          acCookie = true;
          acCookieValue = tag.value;
          break;
        case kTagHostUniq:
          if (tag.value.size() != 4) {
            hostUniqWrongLength = true;
            hostUniqLength = tag.value.size();
          } else {
            hostUniq = true;
            std::copy(tag.value.begin(), tag.value.end(), hostUniqValue.begin());
          }
          break;
        default:
          if (IsErrorTag(tag.type)) errorTag = tag.type;
          break;
      }
    }
  }
};

PppoeDiscovery::PppoeDiscovery(const MacAddress& own, std::vector<uint8_t> serviceName, Sender send)
    : own_(own), serviceName_(std::move(serviceName)), send_(std::move(send)) {}

std::array<uint8_t, 4> PppoeDiscovery::HostUniqBytes() const {
  return {static_cast<uint8_t>(hostUniq_), static_cast<uint8_t>(hostUniq_ >> 8),
          static_cast<uint8_t>(hostUniq_ >> 16), static_cast<uint8_t>(hostUniq_ >> 24)};
}

void PppoeDiscovery::Start() {
  NET_DebugPrint(kNetTraceAll, "PPPOE Discovery Phase\n");
  state_ = PppoeState::PadiSent;
  failure_ = PppoeFailure::None;
  retryCount_ = 0;
  SendPadi();
}

void PppoeDiscovery::SendPadi() {
  NET_DebugPrint(kNetTraceAll, "PPPOE PADI\n");
  PppoeFrame frame(kBroadcastMac, own_, kEtherTypeDiscovery, kPadi, {0, 0});
  ++hostUniq_;
  frame.AddTag(kTagServiceName, serviceName_);
  frame.AddTag(kTagHostUniq, HostUniqBytes());
  send_(std::move(frame));
}

// The Service-Name tag goes out even when empty: a PADR must carry one (an empty one asks for
// any service).
void PppoeDiscovery::SendPadr() {
  NET_DebugPrint(kNetTraceAll, "PPPOE PADR\n");
  PppoeFrame frame(concentrator_, own_, kEtherTypeDiscovery, kPadr, {0, 0});
  ++hostUniq_;
  frame.AddTag(kTagServiceName, serviceName_);
  frame.AddTag(kTagHostUniq, HostUniqBytes());
  if (acCookieKnown_) frame.AddTag(kTagAcCookie, acCookie_);
  send_(std::move(frame));
}

void PppoeDiscovery::SendPadt() {
  NET_DebugPrint(kNetTraceAll, "PPPOE PADT\n");
  send_(PppoeFrame(concentrator_, own_, kEtherTypeDiscovery, kPadt, sessionId_));
}

void PppoeDiscovery::Retransmit(const char* stateTrace, const char* sendTrace,
                                const char* giveUpTrace, void (PppoeDiscovery::*send)()) {
  NET_DebugPrint(kNetTraceAll, stateTrace);
  if (retryCount_ < kPppoeDiscoveryRetries) {
    NET_DebugPrint(kNetTraceAll, sendTrace);
    ++retryCount_;
    (this->*send)();
    return;
  }
  NET_DebugPrint(kNetTraceAll, giveUpTrace);
  failure_ = PppoeFailure::DiscoveryFail;
  Terminate();
}

void PppoeDiscovery::OnTimer() {
  switch (state_) {
    case PppoeState::PadiSent:
      Retransmit("PPPOE Debug Message:Timing State PADI\n", "PPPOE Debug Message:sending PADI\n",
                 "PPPOE Debug Message:PADI retries exceeded\n", &PppoeDiscovery::SendPadi);
      break;
    case PppoeState::PadrSent:
      Retransmit("PPPOE Debug Message:Timing State PADR\n", "PPPOE Debug Message:sending PADR\n",
                 "PPPOE Debug Message:PADR retries exceeded\n", &PppoeDiscovery::SendPadr);
      break;
    case PppoeState::SessionStage:
      if (sessionCheck) {
        PppoeFailure failure = sessionCheck();
        if (failure != PppoeFailure::None) failure_ = failure;
      }
      break;
    default:
      NET_DebugPrint(kNetTraceAll, "PPPOE Debug Message:strange state %d\n",
                     static_cast<uint16_t>(state_));
      break;
  }
}

void PppoeDiscovery::OnDiscoveryFrame(std::span<const uint8_t> frame) {
  NET_DebugPrint(kNetTraceAll, "Receive Discovery Session\n");
  if (frame.size() < kPppoeHeaderSize) {
    NET_DebugPrint(kNetTraceAll, "Receive Discovery Packet Size Error\n");
    return;
  }
  auto header = ParsePppoeHeader(frame);
  if (!header) {
    NET_DebugPrint(kNetTraceAll, "Packet is Invalid\n");
    return;
  }
  auto tags = ParsePppoeTags(header->payload);
  if (!tags) {
    NET_DebugPrint(kNetTraceAll, "Tags is Invalid\n");
    return;
  }
  switch (header->code) {
    case kPado:
      if (header->sessionId != std::array<uint8_t, 2>{}) {
        NET_DebugPrint(kNetTraceAll, "PADO with nonzero session id\n");
      } else if (header->destination == kBroadcastMac) {
        NET_DebugPrint(kNetTraceAll, "PADO Destion is broadcast address\n");
      } else if (state_ != PppoeState::PadiSent) {
        NET_DebugPrint(kNetTraceAll, "State Error: %d\n", static_cast<uint16_t>(state_));
      } else {
        OnPado(*header, *tags);
      }
      break;
    case kPads:
      // Only the concentrator that made the offer can confirm it.
      if (header->destination == kBroadcastMac || header->source != concentrator_) {
        NET_DebugPrint(kNetTraceAll, "PADS not from the chosen concentrator\n");
      } else if (state_ != PppoeState::PadrSent) {
        NET_DebugPrint(kNetTraceAll, "State Error: %d\n", static_cast<uint16_t>(state_));
      } else {
        OnPads(*header, *tags);
      }
      break;
    case kPadt:
      OnPadt(*header);
      break;
    default:
      NET_DebugPrint(kNetTraceAll, "PPPOE Debug Message: unkown packet code 0x%x\n", header->code);
      break;
  }
}

void PppoeDiscovery::OnPado(const PppoeHeader& header, const std::vector<PppoeTag>& tags) {
  NET_DebugPrint(kNetTraceAll, "PPPOE Receive PADO\n");
  OfferTags offer(tags);
  if (offer.hostUniqWrongLength) {
    NET_DebugPrint(kNetTraceAll, "Host-Uniq tag has wrong length: %x\n", offer.hostUniqLength);
    return;
  }
  bool serviceMatches = offer.serviceName && SameBytes(offer.serviceNameValue, serviceName_);
  if (!offer.hostUniq) {
    NET_DebugPrint(kNetTraceAll, "HaveHostUniq = 0\n");
  } else if (!offer.acName) {
    NET_DebugPrint(kNetTraceAll, "ACName == NULL\n");
  } else if (offer.errorTag != 0) {
    NET_DebugPrint(kNetTraceAll, "ERROR Type\n");
  } else if (offer.hostUniqValue != HostUniqBytes()) {
    NET_DebugPrint(kNetTraceAll, "HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n",
                   LittleEndian32(offer.hostUniqValue), hostUniq_);
  } else if (!serviceMatches) {
    NET_DebugPrint(kNetTraceAll, "CheckPassFlag = %x\n", 0);
  } else if (AcceptConcentratorNames(offer)) {
    concentrator_ = header.source;
    retryCount_ = 0;
    state_ = PppoeState::PadrSent;
    SendPadr();
  }
}

// Every offer must name the concentrator as the first accepted one did.
bool PppoeDiscovery::AcceptConcentratorNames(const OfferTags& offer) {
  if (acNameKnown_ && !SameBytes(acName_, offer.acNameValue)) {
    NET_DebugPrint(kNetTraceAll, "ConfigData->ACName is %a\n", Printable(acName_).c_str());
    NET_DebugPrint(kNetTraceAll, "Received ACName is %a\n", Printable(offer.acNameValue).c_str());
    NET_DebugPrint(kNetTraceAll, "AC Name different with earlier record\n");
    return false;
  }
  if (acCookieKnown_ && !SameBytes(acCookie_, offer.acCookieValue)) {
    NET_DebugPrint(kNetTraceAll, "AC Cookie different with earlier record\n");
    return false;
  }
  if (!acNameKnown_ && !offer.acNameValue.empty()) {
    acName_.assign(offer.acNameValue.begin(), offer.acNameValue.end());
    acNameKnown_ = true;
  }
  if (!acCookieKnown_ && !offer.acCookieValue.empty()) {
    acCookie_.assign(offer.acCookieValue.begin(), offer.acCookieValue.end());
    acCookieKnown_ = true;
  }
  return true;
}

void PppoeDiscovery::OnPads(const PppoeHeader& header, const std::vector<PppoeTag>& tags) {
  NET_DebugPrint(kNetTraceAll, "PPPOE Receive PADS\n");
  if (tags.empty()) return;
  OfferTags confirm(tags);
  if (confirm.hostUniqWrongLength) {
    NET_DebugPrint(kNetTraceAll, "Host-Uniq tag has wrong length: %d\n", confirm.hostUniqLength);
    return;
  }
  bool sessionZero = header.sessionId == std::array<uint8_t, 2>{};
  if (!confirm.hostUniq || !confirm.serviceName || (confirm.errorTag != 0 && !sessionZero)) return;
  if (confirm.hostUniqValue != HostUniqBytes()) {
    NET_DebugPrint(kNetTraceAll, "wrong Host-Uniq: 0x%x\n", LittleEndian32(confirm.hostUniqValue));
    return;
  }
  if (confirm.errorTag != 0) {
    NET_DebugPrint(kNetTraceAll, "ErrorType: %a\n", ErrorTagName(confirm.errorTag));
    return;
  }
  NET_DebugPrint(kNetTraceAll, "ServiceName = %a\n", Printable(confirm.serviceNameValue).c_str());
  if (!serviceName_.empty() && !SameBytes(confirm.serviceNameValue, serviceName_)) {
    sessionId_ = header.sessionId;
    SendPadt();
    failure_ = PppoeFailure::DiscoveryFail;
    Terminate();
    return;
  }
  sessionId_ = header.sessionId;
  retryCount_ = 0;
  state_ = PppoeState::SessionStage;
  if (onSessionStarted) onSessionStarted();
}

void PppoeDiscovery::OnPadt(const PppoeHeader& header) {
  if (header.destination == kBroadcastMac) {
    NET_DebugPrint(kNetTraceAll, "PADT Destion is broadcast address\n");
  } else if (header.sessionId == std::array<uint8_t, 2>{}) {
    NET_DebugPrint(kNetTraceAll, "PADT with 0 session id\n");
  } else if (state_ != PppoeState::SessionStage) {
    NET_DebugPrint(kNetTraceAll, "State Error: %d\n", static_cast<uint16_t>(state_));
  } else if (header.source != concentrator_) {
    // Anyone on the segment could otherwise end the session.
    NET_DebugPrint(kNetTraceAll, "PADT not from the concentrator\n");
  } else {
    retryCount_ = 0;
    NET_DebugPrint(kNetTraceAll, "PPPOEReceivePADT");
    if (header.sessionId == sessionId_) {
      state_ = PppoeState::PadtReceived;
      failure_ = PppoeFailure::DiscoveryFail;
    }
  }
}

void PppoeDiscovery::Terminate() {
  NET_DebugPrint(kNetTraceAll, "PPPOETerminate\n");
  if (state_ == PppoeState::Idle) {
    NET_DebugPrint(kNetTraceAll, "PPPOE Current State is IDLE\n");
    return;
  }
  if (state_ == PppoeState::SessionStage) SendPadt();
  state_ = PppoeState::Idle;
  NET_DebugPrint(kNetTraceAll, "PPPOEState set to IDLE\n");
  // A later attempt asks for any service and takes any concentrator's names.
  serviceName_.clear();
  acName_.clear();
  acCookie_.clear();
  acNameKnown_ = acCookieKnown_ = false;
}

std::optional<std::span<const uint8_t>> PppoeDiscovery::AcceptSessionFrame(
    std::span<const uint8_t> frame) const {
  NET_DebugPrint(kNetTraceAll, "Receive Session Phase\n");
  const char* reject = nullptr;
  auto header = ParsePppoeHeader(frame);
  if (frame.size() < kPppoeHeaderSize) {
    reject = "Receive Discovery Packet Size Error\n";
  } else if (!header) {
    reject = "Packet is Invalid\n";
  } else if (header->code != kPppoeSessionData) {
    reject = "Session stage packet with non-0 code\n";
  } else if (header->sessionId != sessionId_ || state_ != PppoeState::SessionStage) {
    reject = "Session id is no match\n";
  } else if (header->source != concentrator_) {
    reject = "Packet not from expected server\n";
  } else if (header->destination != own_) {
    reject = "Packet is not directly for us\n";
  }
  if (reject != nullptr || !header) {
    if (reject != nullptr) NET_DebugPrint(kNetTraceAll, reject);
    return std::nullopt;
  }
  return header->payload;
}

PppoeFrame PppoeDiscovery::SessionFrame(uint16_t protocol, std::span<const uint8_t> packet) const {
  PppoeFrame frame(concentrator_, own_, kEtherTypeSession, kPppoeSessionData, sessionId_);
  const uint8_t field[2] = {static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol)};
  frame.AddPayload(field);
  frame.AddPayload(packet);
  return frame;
}

}  // namespace net
