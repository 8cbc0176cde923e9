// The PPPoE discovery exchange against a scripted access concentrator.
#include <gtest/gtest.h>

#include "net/pppoe/PppoeDiscovery.h"
#include "tests/net/NetFixture.h"

namespace {

using net::MacAddress;
using net::PppoeFailure;
using net::PppoeFrame;
using net::PppoeState;
using Bytes = std::vector<uint8_t>;

constexpr MacAddress kOwn = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
constexpr MacAddress kAc = {0x52, 0x54, 0x00, 0xAC, 0xAC, 0x01};
constexpr MacAddress kOther = {0x52, 0x54, 0x00, 0x0B, 0xAD, 0x00};

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

struct Tag {
  uint16_t type;
  Bytes value;
};

Bytes Frame(const MacAddress& to, const MacAddress& from, uint8_t code,
            std::array<uint8_t, 2> session, const std::vector<Tag>& tags) {
  PppoeFrame frame(to, from, net::kEtherTypeDiscovery, code, session);
  for (const Tag& tag : tags) frame.AddTag(tag.type, tag.value);
  return Bytes(frame.bytes().begin(), frame.bytes().end());
}

// The value of `type` in a sent frame's tags.
std::optional<Bytes> TagOf(const Bytes& frame, uint16_t type) {
  auto header = net::ParsePppoeHeader(frame);
  auto tags = net::ParsePppoeTags(header->payload);
  for (auto& tag : *tags) {
    if (tag.type == type) return Bytes(tag.value.begin(), tag.value.end());
  }
  return std::nullopt;
}

class PppoeDiscoveryTest : public net_test::NetFixture {
 protected:
  PppoeDiscoveryTest()
      : client(kOwn, Text("BIOS"),
               [this](PppoeFrame&& f) { sent.emplace_back(f.bytes().begin(), f.bytes().end()); }) {
    client.onSessionStarted = [this] { ++sessionsStarted; };
  }

  Bytes HostUniq() const { return *TagOf(sent.back(), net::kTagHostUniq); }
  uint8_t LastCode() const { return sent.back()[net::kFrameCode]; }

  Bytes Pado(std::vector<Tag> extra = {}) const {
    std::vector<Tag> tags = {{net::kTagServiceName, Text("BIOS")},
                             {net::kTagAcName, Text("ac1")},
                             {net::kTagHostUniq, HostUniq()}};
    tags.insert(tags.end(), extra.begin(), extra.end());
    return Frame(kOwn, kAc, net::kPado, {0, 0}, tags);
  }
  Bytes Pads(std::array<uint8_t, 2> session = {0x12, 0x34}, std::vector<Tag> extra = {},
             const MacAddress& from = kAc) const {
    std::vector<Tag> tags = {{net::kTagServiceName, Text("BIOS")}, {net::kTagHostUniq, HostUniq()}};
    tags.insert(tags.end(), extra.begin(), extra.end());
    return Frame(kOwn, from, net::kPads, session, tags);
  }
  void ReachSession() {
    client.Start();
    client.OnDiscoveryFrame(Pado());
    client.OnDiscoveryFrame(Pads());
    ASSERT_EQ(client.state(), PppoeState::SessionStage);
  }

  std::vector<Bytes> sent;
  net::PppoeDiscovery client;
  int sessionsStarted = 0;
};

TEST_F(PppoeDiscoveryTest, OfferAndConfirmationOpenTheSession) {
  client.Start();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(LastCode(), net::kPadi);
  EXPECT_TRUE(std::equal(net::kBroadcastMac.begin(), net::kBroadcastMac.end(), sent[0].begin()));
  EXPECT_EQ(TagOf(sent[0], net::kTagServiceName), Text("BIOS"));
  EXPECT_EQ(HostUniq(), (Bytes{1, 0, 0, 0}));

  Bytes cookie(40, 0xC0);
  client.OnDiscoveryFrame(Pado({{net::kTagAcCookie, cookie}}));
  ASSERT_EQ(client.state(), PppoeState::PadrSent);
  EXPECT_EQ(LastCode(), net::kPadr);
  EXPECT_TRUE(std::equal(kAc.begin(), kAc.end(), sent.back().begin()));
  EXPECT_EQ(TagOf(sent.back(), net::kTagAcCookie), cookie);  // echoed whole
  EXPECT_EQ(HostUniq(), (Bytes{2, 0, 0, 0}));

  client.OnDiscoveryFrame(Pads());
  EXPECT_EQ(client.state(), PppoeState::SessionStage);
  EXPECT_EQ(sessionsStarted, 1);
  EXPECT_EQ(client.sessionId(), (std::array<uint8_t, 2>{0x12, 0x34}));
  EXPECT_EQ(client.acName(), Text("ac1"));
}

TEST_F(PppoeDiscoveryTest, NoConcentratorGivesUpAfterFiveResends) {
  client.Start();
  for (int tick = 0; tick < 6 && client.failure() == PppoeFailure::None; ++tick) client.OnTimer();
  EXPECT_EQ(sent.size(), 6u);  // the first PADI and five resends
  EXPECT_EQ(client.failure(), PppoeFailure::DiscoveryFail);
  EXPECT_EQ(client.state(), PppoeState::Idle);
}

TEST_F(PppoeDiscoveryTest, UnacceptableOffersChangeNothing) {
  client.Start();
  struct Case {
    const char* what;
    Bytes frame;
  };
  Bytes wrongUniq = HostUniq();
  wrongUniq[0] ^= 1;
  const Case cases[] = {
      {"other Host-Uniq", Frame(kOwn, kAc, net::kPado, {0, 0},
                                {{net::kTagServiceName, Text("BIOS")},
                                 {net::kTagAcName, Text("a")},
                                 {net::kTagHostUniq, wrongUniq}})},
      {"no AC-Name",
       Frame(kOwn, kAc, net::kPado, {0, 0},
             {{net::kTagServiceName, Text("BIOS")}, {net::kTagHostUniq, HostUniq()}})},
      {"other service", Frame(kOwn, kAc, net::kPado, {0, 0},
                              {{net::kTagServiceName, Text("ISP")},
                               {net::kTagAcName, Text("a")},
                               {net::kTagHostUniq, HostUniq()}})},
      {"error tag", Pado({{net::kTagAcSystemError, {}}})},
      {"short Host-Uniq", Frame(kOwn, kAc, net::kPado, {0, 0},
                                {{net::kTagServiceName, Text("BIOS")},
                                 {net::kTagAcName, Text("a")},
                                 {net::kTagHostUniq, {1, 0}}})},
      {"non-zero session id", Frame(kOwn, kAc, net::kPado, {0, 1},
                                    {{net::kTagServiceName, Text("BIOS")},
                                     {net::kTagAcName, Text("a")},
                                     {net::kTagHostUniq, HostUniq()}})},
      {"broadcast", Frame(net::kBroadcastMac, kAc, net::kPado, {0, 0},
                          {{net::kTagServiceName, Text("BIOS")},
                           {net::kTagAcName, Text("a")},
                           {net::kTagHostUniq, HostUniq()}})},
  };
  for (const Case& c : cases) {
    client.OnDiscoveryFrame(c.frame);
    EXPECT_EQ(client.state(), PppoeState::PadiSent) << c.what;
    EXPECT_EQ(sent.size(), 1u) << c.what;
  }
  client.OnTimer();  // PADIs continue
  EXPECT_EQ(LastCode(), net::kPadi);
}

TEST_F(PppoeDiscoveryTest, MalformedFramesAreDropped) {
  client.Start();
  Bytes good = Pado();
  // Every truncation, a payload length beyond the frame, a wrong version, bad tag lists.
  for (size_t length = 0; length < good.size(); ++length)
    client.OnDiscoveryFrame(std::span(good.data(), length));
  Bytes longer = good;
  longer[net::kFrameLength + 1] += 1;
  client.OnDiscoveryFrame(longer);
  Bytes version = good;
  version[net::kFrameVersionType] = 0x12;
  client.OnDiscoveryFrame(version);
  Bytes eolWithLength = Frame(kOwn, kAc, net::kPado, {0, 0}, {{0x0000, {1}}});
  client.OnDiscoveryFrame(eolWithLength);
  EXPECT_EQ(client.state(), PppoeState::PadiSent);
  EXPECT_EQ(sent.size(), 1u);

  // Tags that end exactly at the payload's end, without End-Of-List, are a whole list.
  client.OnDiscoveryFrame(good);
  EXPECT_EQ(client.state(), PppoeState::PadrSent);
}

TEST_F(PppoeDiscoveryTest, ConfirmationsAreCheckedAgainstTheOffer) {
  client.Start();
  client.OnDiscoveryFrame(Pado());
  client.OnDiscoveryFrame(Pads({0x12, 0x34}, {}, kOther));  // another machine's PADS
  EXPECT_EQ(client.state(), PppoeState::PadrSent);
  client.OnDiscoveryFrame(Pads({0, 0}, {{net::kTagGenericError, Text("busy")}}));
  EXPECT_EQ(client.state(), PppoeState::PadrSent);  // goes on retrying
  EXPECT_NE(trace.text().find("ErrorType: Generic-Error\n"), std::string::npos);
  for (int tick = 0; tick < 6; ++tick) client.OnTimer();
  EXPECT_EQ(client.failure(), PppoeFailure::DiscoveryFail);
  EXPECT_EQ(sessionsStarted, 0);
}

TEST_F(PppoeDiscoveryTest, AConfirmationForAnotherServiceEndsDiscovery) {
  client.Start();
  client.OnDiscoveryFrame(Pado());
  client.OnDiscoveryFrame(
      Frame(kOwn, kAc, net::kPads, {0, 7},
            {{net::kTagServiceName, Text("ISP")}, {net::kTagHostUniq, HostUniq()}}));
  EXPECT_EQ(LastCode(), net::kPadt);
  EXPECT_EQ(client.failure(), PppoeFailure::DiscoveryFail);
  EXPECT_EQ(client.state(), PppoeState::Idle);
}

TEST_F(PppoeDiscoveryTest, AnEmptyServiceNameIsStillSent) {
  net::PppoeDiscovery any(
      kOwn, {}, [this](PppoeFrame&& f) { sent.emplace_back(f.bytes().begin(), f.bytes().end()); });
  any.Start();
  EXPECT_EQ(TagOf(sent.back(), net::kTagServiceName), Bytes{});
  any.OnDiscoveryFrame(Frame(kOwn, kAc, net::kPado, {0, 0},
                             {{net::kTagServiceName, {}},
                              {net::kTagAcName, Text("ac")},
                              {net::kTagHostUniq, HostUniq()}}));
  ASSERT_EQ(LastCode(), net::kPadr);
  EXPECT_EQ(TagOf(sent.back(), net::kTagServiceName), Bytes{});
}

TEST_F(PppoeDiscoveryTest, OnlyTheConcentratorEndsTheSession) {
  ReachSession();
  client.OnDiscoveryFrame(Frame(kOwn, kAc, net::kPadt, {0x99, 0x99}, {}));     // other session
  client.OnDiscoveryFrame(Frame(kOwn, kOther, net::kPadt, {0x12, 0x34}, {}));  // other sender
  EXPECT_EQ(client.state(), PppoeState::SessionStage);
  client.OnDiscoveryFrame(Frame(kOwn, kAc, net::kPadt, {0x12, 0x34}, {}));
  EXPECT_EQ(client.state(), PppoeState::PadtReceived);
  EXPECT_EQ(client.failure(), PppoeFailure::DiscoveryFail);
}

TEST_F(PppoeDiscoveryTest, SessionFramesAreFramedAndFiltered) {
  ReachSession();
  const uint8_t lcp[] = {1, 1, 0, 4};
  PppoeFrame out = client.SessionFrame(0xC021, lcp);
  Bytes frame(out.bytes().begin(), out.bytes().end());
  EXPECT_EQ(frame,
            (Bytes{0x52, 0x54, 0x00, 0xAC, 0xAC, 0x01, 0x52, 0x54, 0x00, 0x12, 0x34, 0x56, 0x88,
                   0x64, 0x11, 0x00, 0x12, 0x34, 0x00, 0x06, 0xC0, 0x21, 1,    1,    0,    4}));

  // A frame from the concentrator to us is taken; turned round, it is not.
  Bytes in = frame;
  std::swap_ranges(in.begin(), in.begin() + 6, in.begin() + 6);
  auto payload = client.AcceptSessionFrame(in);
  ASSERT_TRUE(payload.has_value());
  EXPECT_EQ(payload->size(), 6u);
  EXPECT_FALSE(client.AcceptSessionFrame(frame).has_value());
  Bytes otherSession = in;
  otherSession[net::kFrameSessionId] = 0;
  EXPECT_FALSE(client.AcceptSessionFrame(otherSession).has_value());
  Bytes nonZeroCode = in;
  nonZeroCode[net::kFrameCode] = net::kPadt;
  EXPECT_FALSE(client.AcceptSessionFrame(nonZeroCode).has_value());
}

TEST_F(PppoeDiscoveryTest, TerminateSendsPadtAndForgetsTheNames) {
  ReachSession();
  client.sessionCheck = [] { return PppoeFailure::LcpFail; };
  client.OnTimer();
  EXPECT_EQ(client.failure(), PppoeFailure::LcpFail);
  client.Terminate();
  EXPECT_EQ(LastCode(), net::kPadt);
  EXPECT_EQ(client.state(), PppoeState::Idle);
  EXPECT_TRUE(client.acName().empty());
  size_t count = sent.size();
  client.Terminate();  // idle: nothing more
  EXPECT_EQ(sent.size(), count);
}

}  // namespace
