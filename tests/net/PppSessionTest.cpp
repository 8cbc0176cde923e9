// The PPP link against a scripted concentrator: LCP, PAP, IPCP, resends and the answers that
// end a session.
#include <gtest/gtest.h>

#include "net/ppp/PppSession.h"
#include "tests/net/NetFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using net::PppState;

struct Sent {
  uint16_t protocol;
  uint8_t code;
  uint8_t identifier;
  Bytes data;
};

Bytes Payload(uint16_t protocol, uint8_t code, uint8_t identifier, const Bytes& data) {
  Bytes out = {static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol)};
  Bytes packet = net::BuildPppPacket(code, identifier, data);
  out.insert(out.end(), packet.begin(), packet.end());
  return out;
}

class PppSessionTest : public net_test::NetFixture {
 protected:
  PppSessionTest()
      : session(
            {{'u', 's', 'e', 'r'}, {'p', 'w'}},
            [this](uint16_t protocol, std::span<const uint8_t> packet) {
              Bytes payload =
                  Payload(protocol, packet[0], packet[1], Bytes(packet.begin() + 4, packet.end()));
              auto parsed = net::ParsePppPacket(payload);
              sent.push_back({protocol, parsed->code, parsed->identifier,
                              Bytes(parsed->data.begin(), parsed->data.end())});
              return EFI_SUCCESS;
            },
            [this] { return 0x1000 + ++draws; }) {}

  void Peer(uint16_t protocol, uint8_t code, uint8_t identifier, const Bytes& data) {
    session.OnPacket(Payload(protocol, code, identifier, data));
  }
  const Sent& Last() const { return sent.back(); }

  // LCP open with PAP asked for by the peer.
  void OpenLcp(const Bytes& peerOptions = {3, 4, 0xC0, 0x23, 5, 6, 9, 9, 9, 9}) {
    session.Start();
    uint8_t ours = Last().identifier;
    Peer(net::kPppProtocolLcp, net::kConfigureRequest, 0x40, peerOptions);
    ASSERT_EQ(Last().code, net::kConfigureAck);
    Peer(net::kPppProtocolLcp, net::kConfigureAck, ours, sent[0].data);
    ASSERT_EQ(session.lcpState(), PppState::Opened);
  }
  void Authenticate() {
    ASSERT_EQ(Last().protocol, net::kPppProtocolPap);
    Peer(net::kPppProtocolPap, 2, Last().identifier, {0});
    ASSERT_TRUE(session.authenticated());
  }

  std::vector<Sent> sent;
  uint32_t draws = 0;
  net::PppSession session;
};

TEST_F(PppSessionTest, PapThenIpcpAssignsTheAddressAndNameServer) {
  OpenLcp();
  EXPECT_EQ(Last().data, (Bytes{4, 'u', 's', 'e', 'r', 2, 'p', 'w'}));
  Authenticate();
  ASSERT_EQ(Last().protocol, net::kPppProtocolIpcp);
  EXPECT_EQ(Last().data, (Bytes{3, 6, 0, 0, 0, 0, 129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0}));

  Peer(net::kPppProtocolIpcp, net::kConfigureRequest, 0x50, {3, 6, 10, 0, 0, 1});
  EXPECT_EQ(Last().code, net::kConfigureAck);
  EXPECT_EQ(session.peerAddress(), (EFI_IPv4_ADDRESS{{10, 0, 0, 1}}));
  EXPECT_EQ(session.ipcp().address, EFI_IPv4_ADDRESS{});  // not taken as ours

  uint8_t request = sent[sent.size() - 2].identifier;
  Peer(net::kPppProtocolIpcp, net::kConfigureNak, request,
       {3, 6, 100, 64, 0, 2, 129, 6, 100, 64, 0, 1, 131, 6, 100, 64, 0, 9});
  EXPECT_EQ(Last().data,
            (Bytes{3, 6, 100, 64, 0, 2, 129, 6, 100, 64, 0, 1, 131, 6, 100, 64, 0, 9}));
  Peer(net::kPppProtocolIpcp, net::kConfigureAck, Last().identifier, Last().data);
  EXPECT_EQ(session.ipcpState(), PppState::Opened);
  EXPECT_EQ(session.ipcp().primaryDns, (EFI_IPv4_ADDRESS{{100, 64, 0, 1}}));
  EXPECT_EQ(session.OnTick(), net::PppoeFailure::None);
}

TEST_F(PppSessionTest, AnUnansweredRequestIsResentEveryThreeSecondsTenTimes) {
  session.Start();
  int ticks = 1;  // the tick that fails counts too
  while (session.OnTick() == net::PppoeFailure::None && ticks < 1000) ++ticks;
  EXPECT_EQ(session.failure(), net::PppoeFailure::LcpFail);
  EXPECT_EQ(sent.size(), 11u);  // the first request and ten resends
  EXPECT_EQ(ticks, 66);         // 33 seconds of 0.5-second ticks
  EXPECT_NE(sent[0].identifier, sent[1].identifier);
}

TEST_F(PppSessionTest, AnswersMatchOnlyByIdentifier) {
  session.Start();
  Peer(net::kPppProtocolLcp, net::kConfigureAck, static_cast<uint8_t>(Last().identifier + 1),
       sent[0].data);
  EXPECT_EQ(session.lcpState(), PppState::ReqSent);
  // The request goes out right after the PADS, often before the peer listens: the resend
  // is what gets answered.
  for (int i = 0; i < net::kPppRestartTicks; ++i) session.OnTick();
  ASSERT_EQ(sent.size(), 2u);
  Peer(net::kPppProtocolLcp, net::kConfigureAck, sent[0].identifier, sent[0].data);  // stale
  EXPECT_EQ(session.lcpState(), PppState::ReqSent);
  Peer(net::kPppProtocolLcp, net::kConfigureAck, sent[1].identifier, sent[1].data);
  EXPECT_EQ(session.lcpState(), PppState::AckRcvd);
}

TEST_F(PppSessionTest, WithoutAuthenticationIpcpStartsAtOnce) {
  OpenLcp({5, 6, 9, 9, 9, 9});
  EXPECT_EQ(session.auth(), net::PppAuth::None);
  EXPECT_EQ(Last().protocol, net::kPppProtocolIpcp);
  EXPECT_EQ(session.ipcpState(), PppState::ReqSent);
}

// MD5 over the identifier, the secret "pw" and the challenge's value, as RFC 1994 defines it
// (the expected digests were computed apart from this code).
TEST_F(PppSessionTest, ChapChallengesAreAnsweredWithTheirMd5AndSuccessStartsIpcp) {
  OpenLcp({3, 5, 0xC2, 0x23, 5, 5, 6, 9, 9, 9, 9});
  EXPECT_EQ(session.auth(), net::PppAuth::Chap);
  size_t before = sent.size();
  Bytes challenge = {16};
  for (uint8_t i = 0; i < 16; ++i) challenge.push_back(i);
  challenge.insert(challenge.end(), {'p', 'e', 'e', 'r'});
  Peer(net::kPppProtocolChap, net::kChapChallenge, 7, challenge);
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(Last().protocol, net::kPppProtocolChap);
  EXPECT_EQ(Last().code, net::kChapResponse);
  EXPECT_EQ(Last().identifier, 7);
  EXPECT_EQ(Last().data, (Bytes{16,   0x37, 0x44, 0x0B, 0x46, 0xA3, 0x22, 0x55, 0x43, 0xC5, 0x87,
                                0x21, 0x28, 0x7B, 0x2F, 0x96, 0xCE, 'u',  's',  'e',  'r'}));

  // A short challenge still gets a 16-byte value; the answer to the latest one counts.
  Peer(net::kPppProtocolChap, net::kChapChallenge, 8, {8, 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(Last().data, (Bytes{16,   0x25, 0x7D, 0x5B, 0x3D, 0x12, 0xAA, 0x5F, 0x24, 0x15, 0xBE,
                                0x59, 0xF2, 0x6C, 0x1E, 0x5D, 0xC0, 'u',  's',  'e',  'r'}));
  Peer(net::kPppProtocolChap, net::kChapSuccess, 7, {});  // the superseded one's verdict
  EXPECT_FALSE(session.authenticated());
  Peer(net::kPppProtocolChap, net::kChapSuccess, 8, {});
  EXPECT_TRUE(session.authenticated());
  EXPECT_EQ(Last().protocol, net::kPppProtocolIpcp);
  EXPECT_EQ(session.ipcpState(), PppState::ReqSent);

  // A later challenge's success leaves IPCP where it is.
  Peer(net::kPppProtocolIpcp, net::kConfigureRequest, 0x50, {3, 6, 10, 0, 0, 1});
  Peer(net::kPppProtocolChap, net::kChapChallenge, 9, {1, 0xEE});
  Peer(net::kPppProtocolChap, net::kChapSuccess, 9, {});
  EXPECT_EQ(session.ipcpState(), PppState::AckSent);
}

TEST_F(PppSessionTest, ChapFailureEarlyOrMalformedChallengesAndSilence) {
  // Before LCP opens a challenge is early and ignored.
  session.Start();
  Peer(net::kPppProtocolChap, net::kChapChallenge, 1, {1, 0xAA});
  EXPECT_NE(Last().protocol, net::kPppProtocolChap);
  OpenLcp({3, 5, 0xC2, 0x23, 5});
  size_t before = sent.size();
  for (Bytes bad : {Bytes{}, Bytes{0}, Bytes{5, 1, 2}})
    Peer(net::kPppProtocolChap, net::kChapChallenge, 2, bad);
  EXPECT_EQ(sent.size(), before);

  // No challenge at all: the wait still ends, with CHAP's failure.
  int ticks = 0;
  while (session.OnTick() == net::PppoeFailure::None && ticks < 1000) ++ticks;
  EXPECT_EQ(session.failure(), net::PppoeFailure::ChapFail);
  EXPECT_EQ(sent.size(), before);
}

TEST_F(PppSessionTest, AChapFailureFailsAndAnUnansweredResponseIsResent) {
  OpenLcp({3, 5, 0xC2, 0x23, 5});
  Peer(net::kPppProtocolChap, net::kChapChallenge, 3, {1, 0xAA});
  size_t before = sent.size();
  for (int i = 0; i < net::kPppRestartTicks; ++i) session.OnTick();
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(Last().identifier, 3);
  Peer(net::kPppProtocolChap, net::kChapFailure, 3, {'n', 'o'});
  EXPECT_EQ(session.failure(), net::PppoeFailure::ChapFail);
}

TEST_F(PppSessionTest, AnAuthenticateNakFails) {
  OpenLcp();
  Peer(net::kPppProtocolPap, 3, Last().identifier, {0});
  EXPECT_EQ(session.failure(), net::PppoeFailure::PapFail);
}

TEST_F(PppSessionTest, ATerminateRequestIsAcknowledgedAndFails) {
  OpenLcp();
  Peer(net::kPppProtocolLcp, net::kTerminateRequest, 0x77, {});
  EXPECT_EQ(Last().code, net::kTerminateAck);
  EXPECT_EQ(Last().identifier, 0x77);
  EXPECT_EQ(session.OnTick(), net::PppoeFailure::LcpFail);
}

TEST_F(PppSessionTest, EchoAndForeignProtocols) {
  OpenLcp();
  Peer(net::kPppProtocolLcp, net::kEchoRequest, 0x21, {9, 9, 9, 9, 0xAA, 0xBB});
  EXPECT_EQ(Last().code, net::kEchoReply);
  EXPECT_EQ(Last().identifier, 0x21);
  Bytes expected;
  net::AppendBe32(expected, session.magic());
  expected.insert(expected.end(), {0xAA, 0xBB});
  EXPECT_EQ(Last().data, expected);

  Bytes ccp = Payload(0x80FD, net::kConfigureRequest, 3, {});
  session.OnPacket(ccp);
  EXPECT_EQ(Last().protocol, net::kPppProtocolLcp);
  EXPECT_EQ(Last().code, net::kProtocolReject);
  EXPECT_EQ(Last().data.size() + 4, 4u + 6u);  // rejected length + 6
}

TEST_F(PppSessionTest, RejectedNameServersAreDroppedAndARejectedAddressFails) {
  OpenLcp();
  Authenticate();
  Peer(net::kPppProtocolIpcp, net::kConfigureReject, Last().identifier,
       {129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0});
  EXPECT_EQ(Last().data, (Bytes{3, 6, 0, 0, 0, 0}));  // resent without them
  Peer(net::kPppProtocolIpcp, net::kConfigureReject, Last().identifier, {3, 6, 0, 0, 0, 0});
  EXPECT_EQ(session.failure(), net::PppoeFailure::IpcpFail);
}

TEST_F(PppSessionTest, OnlyTheFirstAuthenticationStartsIpcp) {
  OpenLcp();
  uint8_t pap = Last().identifier;
  Authenticate();
  Peer(net::kPppProtocolIpcp, net::kConfigureRequest, 0x50, {3, 6, 10, 0, 0, 1});
  size_t count = sent.size();
  Peer(net::kPppProtocolPap, 2, pap, {0});  // a duplicate Ack
  EXPECT_EQ(sent.size(), count);
  EXPECT_EQ(session.ipcpState(), PppState::AckSent);
}

TEST_F(PppSessionTest, MalformedPacketsChangeNothing) {
  session.Start();
  for (Bytes bad : {Bytes{}, Bytes{0xC0, 0x21, 1}, Bytes{0xC0, 0x21, 1, 1, 0, 40, 1, 4},
                    Bytes{0xC0, 0x21, 1, 1, 0, 6, 1, 9}}) {
    session.OnPacket(bad);
  }
  EXPECT_EQ(session.lcpState(), PppState::ReqSent);
  EXPECT_EQ(Last().code, net::kConfigureReject);  // only the overrunning option list is answered
}

}  // namespace
