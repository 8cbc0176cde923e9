// The PPPoE client on a fake managed network with a scripted access concentrator.
#include <gtest/gtest.h>

#include "net/pppoe/PppoeLink.h"
#include "tests/net/NetFixture.h"

namespace {

using fake::Bytes;
using fake::Datagram;
using net::MacAddress;

constexpr MacAddress kOwn = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
constexpr MacAddress kAc = {0x52, 0x54, 0x00, 0xAC, 0xAC, 0x01};

Bytes Copy(std::span<const uint8_t> bytes) { return Bytes(bytes.begin(), bytes.end()); }

std::optional<Bytes> TagOf(const Bytes& frame, uint16_t type) {
  auto header = net::ParsePppoeHeader(frame);
  if (!header) return std::nullopt;
  auto tags = net::ParsePppoeTags(header->payload);
  if (!tags) return std::nullopt;
  for (auto& tag : *tags) {
    if (tag.type == type) return Copy(tag.value);
  }
  return std::nullopt;
}

// Offers "BIOS" and confirms with session 0x0001; answers after 2 ms.
std::vector<Datagram> Concentrator(const Bytes& frame) {
  auto header = net::ParsePppoeHeader(frame);
  if (!header || header->etherType != net::kEtherTypeDiscovery) return {};
  auto uniq = TagOf(frame, net::kTagHostUniq);
  const uint8_t name[] = {'B', 'I', 'O', 'S'};
  const uint8_t ac[] = {'a', 'c'};
  if (header->code == net::kPadi) {
    net::PppoeFrame pado(kOwn, kAc, net::kEtherTypeDiscovery, net::kPado, {0, 0});
    pado.AddTag(net::kTagServiceName, name);
    pado.AddTag(net::kTagAcName, ac);
    pado.AddTag(net::kTagHostUniq, *uniq);
    return {{Copy(pado.bytes()), 20'000}};
  }
  if (header->code == net::kPadr) {
    net::PppoeFrame pads(kOwn, kAc, net::kEtherTypeDiscovery, net::kPads, {0x00, 0x01});
    pads.AddTag(net::kTagServiceName, name);
    pads.AddTag(net::kTagHostUniq, *uniq);
    return {{Copy(pads.bytes()), 20'000}};
  }
  return {};
}

class PppoeLinkTest : public net_test::NetFixture {
 protected:
  PppoeLinkTest() : mnp(controller, kOwn) {}

  std::unique_ptr<net::PppoeLink> Open() {
    std::unique_ptr<net::PppoeLink> link;
    EXPECT_EQ(net::PppoeLink::Open(controller, fw.image(), {'B', 'I', 'O', 'S'}, &link),
              EFI_SUCCESS);
    return link;
  }

  fake::FakeMnpService mnp;
};

TEST_F(PppoeLinkTest, DiscoveryReachesTheSessionAndPublishesIt) {
  mnp.peer = Concentrator;
  auto link = Open();
  ASSERT_TRUE(link);
  EXPECT_EQ(mnp.filter, net::kEtherTypeDiscovery);
  int started = 0;
  link->onSessionStarted = [&] { ++started; };
  ASSERT_EQ(link->Discover(), EFI_SUCCESS);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(mnp.filter, 0);  // session frames and a PADT both reach us now

  ASSERT_EQ(link->Publish(), EFI_SUCCESS);
  auto* record = static_cast<net::ORVE_PPPOE_DATA*>(
      fw.Find(fw.HandlesWith(net::ORVE_PPPOE_DATA_GUID).at(0), net::ORVE_PPPOE_DATA_GUID));
  EXPECT_EQ(record->Valid, 1);
  EXPECT_EQ(Bytes(record->ClientAddress, record->ClientAddress + 6), Copy(kOwn));
  EXPECT_EQ(Bytes(record->ServerAddress, record->ServerAddress + 6), Copy(kAc));
  EXPECT_EQ(record->EtherType, 0x8864);
  EXPECT_EQ(record->SessionId[1], 0x01);
  EXPECT_EQ(record->Protocol, 0x0021);

  ASSERT_EQ(link->Stop(), EFI_SUCCESS);
  EXPECT_EQ(record->Valid, 0);  // the record stays, marked invalid
  EXPECT_EQ(mnp.sent.back()[net::kFrameCode], net::kPadt);
  EXPECT_EQ(mnp.PendingReceives(), 0u);
}

TEST_F(PppoeLinkTest, NoConcentratorEndsDiscoveryAfterAboutThreeSeconds) {
  auto link = Open();
  EXPECT_EQ(link->Discover(), EFI_UNSUPPORTED);
  EXPECT_EQ(mnp.sent.size(), 6u);
  EXPECT_GE(Seconds(), 2.9);
  EXPECT_LE(Seconds(), 3.1);
}

TEST_F(PppoeLinkTest, SessionFramesReachThePppLayerAndAPadtEndsTheSession) {
  mnp.peer = Concentrator;
  auto link = Open();
  std::vector<Bytes> packets;
  link->onPppPacket = [&](std::span<const uint8_t> p) { packets.push_back(Copy(p)); };
  ASSERT_EQ(link->Discover(), EFI_SUCCESS);

  const uint8_t lcp[] = {0xC0, 0x21, 9, 1, 0, 8, 1, 2, 3, 4};
  net::PppoeFrame in(kOwn, kAc, net::kEtherTypeSession, 0, {0x00, 0x01});
  in.AddPayload(lcp);
  mnp.Inject(Copy(in.bytes()));
  Bytes ip(60, 0);  // plain IPv4 is not ours: dropped, and reception goes on
  ip[12] = 0x08;
  mnp.Inject(ip);
  link->Poll();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0], Copy(lcp));

  net::PppoeFrame padt(kOwn, kAc, net::kEtherTypeDiscovery, net::kPadt, {0x00, 0x01});
  mnp.Inject(Copy(padt.bytes()));
  link->Poll();
  EXPECT_EQ(link->discovery().state(), net::PppoeState::PadtReceived);
  EXPECT_EQ(link->discovery().failure(), net::PppoeFailure::DiscoveryFail);
}

TEST_F(PppoeLinkTest, AuthenticationPayloadsAreNeverTraced) {
  mnp.peer = Concentrator;
  auto link = Open();
  ASSERT_EQ(link->Discover(), EFI_SUCCESS);
  trace.clear();
  // A PAP request whose password is "zq" (0x7a 0x71).
  const uint8_t pap[] = {1, 2, 0, 10, 2, 'm', 'e', 2, 'z', 'q'};
  ASSERT_EQ(link->SendPpp(0xC023, pap), EFI_SUCCESS);
  EXPECT_NE(trace.text().find("PPPOE_Send_Frame"), std::string::npos);
  EXPECT_EQ(trace.text().find("7a "), std::string::npos);
  EXPECT_EQ(trace.text().find("data(first"), std::string::npos);
  // Others are traced as before.
  const uint8_t lcp[] = {1, 3, 0, 4};
  ASSERT_EQ(link->SendPpp(0xC021, lcp), EFI_SUCCESS);
  EXPECT_NE(trace.text().find("data(first 30 bytes)= c0 21 01 03 00 04"), std::string::npos);
  link->Poll();
  EXPECT_EQ(mnp.pendingTransmits, 0u);
}

TEST_F(PppoeLinkTest, ClosingReleasesTheChild) {
  {
    auto link = Open();
    ASSERT_TRUE(link);
  }
  EXPECT_EQ(mnp.childrenDestroyed, mnp.childrenCreated);
  EXPECT_FALSE(net::PppoeLink::Open(fw.NewHandle(), fw.image(), {}, nullptr) == EFI_SUCCESS);
}

}  // namespace
