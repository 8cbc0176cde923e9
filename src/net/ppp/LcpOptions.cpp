#include "net/ppp/LcpOptions.h"

namespace net {
namespace {

// The length each option must have; 0 where it may vary.
size_t ExpectedLength(uint8_t type) {
  switch (type) {
    case kLcpMru:
      return 4;
    case kLcpAccm:
    case kLcpMagicNumber:
      return 6;
    case kLcpProtocolCompression:
    case kLcpAddressCompression:
      return 2;
    case kLcpFcsAlternatives:
      return 3;
    default:
      return 0;
  }
}

void NakWithPap(std::vector<uint8_t>& nak) {
  const uint8_t pap[] = {0xC0, 0x23};
  AppendOption(nak, kLcpAuthProtocol, pap);
}

}  // namespace

std::vector<uint8_t> BuildLcpRequestOptions(const LcpOwnOptions& own) {
  std::vector<uint8_t> out;
  if (own.sendMru) {
    std::vector<uint8_t> mru;
    AppendBe16(mru, own.mru);
    AppendOption(out, kLcpMru, mru);
  }
  if (own.magic != 0) {
    std::vector<uint8_t> magic;
    AppendBe32(magic, own.magic);
    AppendOption(out, kLcpMagicNumber, magic);
  }
  return out;
}

LcpRequestAnswer CheckLcpRequest(std::span<const uint8_t> options, uint32_t ownMagic,
                                 uint32_t freshMagic) {
  LcpRequestAnswer answer{kConfigureAck, {}, PppAuth::None, std::nullopt};
  auto list = ParsePppOptions(options);
  if (!list) return {kConfigureReject, {options.begin(), options.end()}, PppAuth::None, {}};
  std::vector<uint8_t> nak;
  std::vector<uint8_t> reject;
  for (const PppOption& option : *list) {
    size_t expected = ExpectedLength(option.type);
    if (expected != 0 && option.whole.size() != expected) {
      reject.insert(reject.end(), option.whole.begin(), option.whole.end());
      continue;
    }
    switch (option.type) {
      case kLcpMru:
        answer.peerMru = static_cast<uint16_t>((option.value[0] << 8) | option.value[1]);
        break;
      case kLcpAccm:
      case kLcpProtocolCompression:
      case kLcpAddressCompression:
      case kLcpFcsAlternatives:
        break;
      case kLcpAuthProtocol: {
        uint16_t protocol = option.value.size() >= 2
                                ? static_cast<uint16_t>((option.value[0] << 8) | option.value[1])
                                : 0;
        if (protocol == kPppProtocolPap && option.value.size() == 2) {
          answer.auth = PppAuth::Pap;
        } else if (protocol == kPppProtocolChap) {
          if (option.value.size() == 3 && option.value[2] == kChapMd5) {
            answer.auth = PppAuth::Chap;
          } else {
            const uint8_t md5[] = {0xC2, 0x23, kChapMd5};
            AppendOption(nak, kLcpAuthProtocol, md5);
          }
        } else {
          NakWithPap(nak);
        }
        break;
      }
      case kLcpMagicNumber:
        if (ReadBe32(option.value) == ownMagic) {
          std::vector<uint8_t> magic;
          AppendBe32(magic, freshMagic);
          AppendOption(nak, kLcpMagicNumber, magic);
        }
        break;
      default:
        reject.insert(reject.end(), option.whole.begin(), option.whole.end());
        break;
    }
  }
  if (!nak.empty()) return {kConfigureNak, std::move(nak), PppAuth::None, std::nullopt};
  if (!reject.empty()) return {kConfigureReject, std::move(reject), PppAuth::None, std::nullopt};
  answer.data.assign(options.begin(), options.end());
  return answer;
}

void ApplyLcpNak(LcpOwnOptions& own, std::span<const uint8_t> options, uint32_t freshMagic) {
  auto list = ParsePppOptions(options);
  if (!list) return;
  for (const PppOption& option : *list) {
    if (option.type == kLcpMru && option.whole.size() == 4) {
      uint16_t suggested = static_cast<uint16_t>((option.value[0] << 8) | option.value[1]);
      // A larger unit than the session can carry is not taken.
      if (suggested != 0 && suggested < own.mru) own.mru = suggested;
      own.sendMru = true;
    } else if (option.type == kLcpMagicNumber && option.whole.size() == 6) {
      own.magic = freshMagic;
    }
  }
}

void ApplyLcpReject(LcpOwnOptions& own, std::span<const uint8_t> options) {
  auto list = ParsePppOptions(options);
  if (!list) return;
  for (const PppOption& option : *list) {
    if (option.type == kLcpMru) own.sendMru = false;
    if (option.type == kLcpMagicNumber) own.magic = 0;
  }
}

}  // namespace net
