// PPP packet parsing and the LCP and IPCP option negotiation.
#include <gtest/gtest.h>

#include "net/ppp/IpcpOptions.h"
#include "net/ppp/LcpOptions.h"

namespace {

using Bytes = std::vector<uint8_t>;
using net::PppAuth;

TEST(PppPacket, HeaderAndLengthAreBounded) {
  Bytes lcp = {0xC0, 0x21, 1, 7, 0, 8, 1, 4, 5, 0xDC, 0xFF, 0xFF};  // two padding bytes
  auto packet = net::ParsePppPacket(lcp);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->protocol, net::kPppProtocolLcp);
  EXPECT_EQ(packet->identifier, 7);
  EXPECT_EQ(Bytes(packet->data.begin(), packet->data.end()), (Bytes{1, 4, 5, 0xDC}));
  EXPECT_EQ(net::ParsePppPacket(Bytes{0x21, 9, 1, 0, 4})->protocol, net::kPppProtocolIp);
  for (Bytes bad : {Bytes{}, Bytes{0xC0}, Bytes{0xC0, 0x21, 1, 1, 0}, Bytes{0xC0, 0x21, 1, 1, 0, 3},
                    Bytes{0xC0, 0x21, 1, 1, 0, 9, 0, 0}})
    EXPECT_FALSE(net::ParsePppPacket(bad).has_value()) << bad.size();
  EXPECT_FALSE(net::ParsePppOptions(Bytes{1, 4, 5}).has_value());
  EXPECT_FALSE(net::ParsePppOptions(Bytes{1, 1}).has_value());
  EXPECT_EQ(net::BuildPppPacket(2, 9, Bytes{1, 2}), (Bytes{2, 9, 0, 6, 1, 2}));
}

constexpr uint32_t kOwnMagic = 0x11223344;
constexpr uint32_t kFresh = 0x55667788;

TEST(LcpRequest, AnswersAsTheSessionNeeds) {
  struct Case {
    const char* what;
    Bytes options;
    uint8_t code;
    Bytes answer;  // empty: the request echoed
    PppAuth auth;
  };
  const Case cases[] = {
      {"MRU and another magic",
       {1, 4, 5, 0xD4, 5, 6, 1, 2, 3, 4},
       net::kConfigureAck,
       {},
       PppAuth::None},
      {"PAP", {3, 4, 0xC0, 0x23, 5, 6, 1, 2, 3, 4}, net::kConfigureAck, {}, PppAuth::Pap},
      {"CHAP MD5", {3, 5, 0xC2, 0x23, 5}, net::kConfigureAck, {}, PppAuth::Chap},
      {"CHAP MS-CHAP Nak'ed with MD5",
       {3, 5, 0xC2, 0x23, 0x81},
       net::kConfigureNak,
       {3, 5, 0xC2, 0x23, 5},
       PppAuth::None},
      {"EAP and Quality: Nak only",
       {4, 8, 0xC0, 0x25, 0, 0, 0, 1, 3, 4, 0xC2, 0x27},
       net::kConfigureNak,
       {3, 4, 0xC0, 0x23},
       PppAuth::None},
      {"our own magic",
       {5, 6, 0x11, 0x22, 0x33, 0x44},
       net::kConfigureNak,
       {5, 6, 0x55, 0x66, 0x77, 0x88},
       PppAuth::None},
      {"unknown option",
       {1, 4, 5, 0xD4, 13, 3, 6},
       net::kConfigureReject,
       {13, 3, 6},
       PppAuth::None},
      {"MRU of the wrong length", {1, 3, 5}, net::kConfigureReject, {1, 3, 5}, PppAuth::None},
      {"options that overrun",
       {1, 9, 5, 0xD4},
       net::kConfigureReject,
       {1, 9, 5, 0xD4},
       PppAuth::None},
  };
  for (const Case& c : cases) {
    net::LcpRequestAnswer answer = net::CheckLcpRequest(c.options, kOwnMagic, kFresh);
    EXPECT_EQ(answer.code, c.code) << c.what;
    EXPECT_EQ(answer.data, c.answer.empty() ? c.options : c.answer) << c.what;
    EXPECT_EQ(answer.auth, c.auth) << c.what;
  }
  EXPECT_EQ(net::CheckLcpRequest(Bytes{1, 4, 5, 0xD4}, kOwnMagic, kFresh).peerMru, 1492);
}

TEST(LcpOwnOptions, FollowTheNakAndReject) {
  net::LcpOwnOptions own{true, 1492, kOwnMagic};
  EXPECT_EQ(net::BuildLcpRequestOptions(own),
            (Bytes{1, 4, 0x05, 0xD4, 5, 6, 0x11, 0x22, 0x33, 0x44}));
  net::ApplyLcpNak(own, Bytes{1, 4, 0x05, 0xDC, 5, 6, 0x11, 0x22, 0x33, 0x44}, kFresh);
  EXPECT_EQ(own.mru, 1492);  // 1500 does not fit the session
  EXPECT_EQ(own.magic, kFresh);
  net::ApplyLcpNak(own, Bytes{1, 4, 0x05, 0x00}, kFresh);
  EXPECT_EQ(own.mru, 1280);
  net::ApplyLcpReject(own, Bytes{1, 4, 0x05, 0x00});
  EXPECT_EQ(net::BuildLcpRequestOptions(own), (Bytes{5, 6, 0x55, 0x66, 0x77, 0x88}));
  net::ApplyLcpReject(own, Bytes{5, 6, 0x55, 0x66, 0x77, 0x88});
  EXPECT_TRUE(net::BuildLcpRequestOptions(own).empty());
}

TEST(IpcpRequest, ThePeersAddressIsThePeers) {
  auto answer = net::CheckIpcpRequest(Bytes{3, 6, 10, 0, 0, 1});
  EXPECT_EQ(answer.code, net::kConfigureAck);
  EXPECT_EQ(answer.peerAddress, (EFI_IPv4_ADDRESS{{10, 0, 0, 1}}));

  struct Case {
    const char* what;
    Bytes options;
    Bytes rejected;
  };
  const Case cases[] = {
      {"zero primary DNS", {3, 6, 10, 0, 0, 1, 129, 6, 0, 0, 0, 0}, {129, 6, 0, 0, 0, 0}},
      {"header compression", {2, 6, 0, 0x2D, 0x0F, 1, 3, 6, 10, 0, 0, 1}, {2, 6, 0, 0x2D, 0x0F, 1}},
      {"address of the wrong length", {3, 4, 10, 0}, {3, 4, 10, 0}},
  };
  for (const Case& c : cases) {
    auto reject = net::CheckIpcpRequest(c.options);
    EXPECT_EQ(reject.code, net::kConfigureReject) << c.what;
    EXPECT_EQ(reject.data, c.rejected) << c.what;
  }
}

TEST(IpcpOwnOptions, TakeTheAssignedAddressesAndDropRejectedServers) {
  net::IpcpOwnOptions own;
  EXPECT_EQ(net::BuildIpcpRequestOptions(own),
            (Bytes{3, 6, 0, 0, 0, 0, 129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0}));
  Bytes unknown =
      net::ApplyIpcpNak(own, Bytes{3, 6, 100, 64, 0, 2, 129, 6, 100, 64, 0, 1, 130, 6, 1, 1, 1, 1});
  EXPECT_EQ(unknown, (Bytes{130, 6, 1, 1, 1, 1}));
  EXPECT_EQ(own.address, (EFI_IPv4_ADDRESS{{100, 64, 0, 2}}));
  EXPECT_EQ(own.primaryDns, (EFI_IPv4_ADDRESS{{100, 64, 0, 1}}));

  EXPECT_TRUE(net::ApplyIpcpReject(own, Bytes{131, 6, 0, 0, 0, 0}));
  Bytes request = net::BuildIpcpRequestOptions(own);
  EXPECT_EQ(request.size() + 4, 16u);  // options 3 and 129 only
  EXPECT_TRUE(net::ApplyIpcpReject(own, Bytes{129, 6, 100, 64, 0, 1}));
  EXPECT_EQ(net::BuildIpcpRequestOptions(own).size(), 6u);
  EXPECT_FALSE(net::ApplyIpcpReject(own, Bytes{3, 6, 100, 64, 0, 2}));
}

}  // namespace
