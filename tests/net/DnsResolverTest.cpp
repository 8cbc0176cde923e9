// The resolver end to end against a scripted name server: answers, loss, duplicates, malformed
// and foreign replies.
#include <gtest/gtest.h>

#include "net/dns/NetDnsProtocol.h"
#include "net/transport/Endpoints.h"
#include "tests/net/DnsReplies.h"
#include "tests/net/NetFixture.h"

namespace {

using fake::Datagram;
using net_test::AddressAnswer;
using net_test::Bytes;
using net_test::Reply;

constexpr EFI_IPv4_ADDRESS kStation{{10, 0, 2, 15}};
constexpr EFI_IPv4_ADDRESS kServer{{10, 0, 2, 3}};
constexpr EFI_IPv4_ADDRESS kStale{{9, 9, 9, 9}};

class DnsResolverTest : public net_test::NetFixture {
 protected:
  DnsResolverTest() : udp(controller) {
    net::gNetDns.ImageHandle = fw.image();
    net::DnsStationAddress = kStation;
    net::DnsServerAddress = kServer;
    net::ResolvedAddress = kStale;
  }

  // The flow's sequence: init, connect, query.
  EFI_STATUS Resolve(const char* host, EFI_IP4_IPCONFIG_DATA* record = nullptr) {
    EFI_IPv4_ADDRESS mask{{255, 255, 255, 0}};
    net::DNS_DATA* dns = nullptr;
    EFI_STATUS status = net::gNetDns.DNSInit(&net::gNetDns, &dns, &mask);
    if (!EFI_ERROR(status))
      status = net::gNetDns.DNSConnect(&net::gNetDns, controller, record, dns);
    if (!EFI_ERROR(status)) status = net::gNetDns.GetIPbyName(&net::gNetDns, dns, host);
    return status;
  }

  // A server that answers every query with `address` after `delay`, `copies` times.
  void Answer(EFI_IPv4_ADDRESS address, uint64_t delay = 20'000, int copies = 1) {
    udp.peer = [=](const Bytes& query) {
      const uint8_t* a = address.Addr;
      std::vector<Datagram> out;
      for (int i = 0; i < copies; ++i)
        out.push_back({Reply(query, {AddressAnswer(a[0], a[1], a[2], a[3])}), delay});
      return out;
    };
  }

  fake::FakeUdp4Service udp;
};

TEST_F(DnsResolverTest, AnAnswerSetsTheResolvedAddress) {
  Answer({{192, 0, 2, 80}});
  ASSERT_EQ(Resolve("update.example.com"), EFI_SUCCESS);
  EXPECT_EQ(net::ResolvedAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 80}}));
  EXPECT_EQ(udp.config.StationAddress, kStation);
  EXPECT_EQ(udp.config.RemoteAddress, kServer);
  EXPECT_EQ(udp.config.RemotePort, 53);
  EXPECT_EQ(udp.recycled, 1u);  // the datagram went back to the service
  EXPECT_NE(trace.text().find("RemoteIP = 192.0.2.80\n"), std::string::npos);
}

TEST_F(DnsResolverTest, DuplicateAnswersAreHarmless) {
  Answer({{192, 0, 2, 80}}, 20'000, 3);
  ASSERT_EQ(Resolve("update.example.com"), EFI_SUCCESS);
  Answer({{192, 0, 2, 81}});
  ASSERT_EQ(Resolve("update.example.com"), EFI_SUCCESS);
  EXPECT_EQ(net::ResolvedAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 81}}));
}

TEST_F(DnsResolverTest, ALostQueryTimesOutAfterTenSeconds) {
  EXPECT_EQ(Resolve("update.example.com"), EFI_TIMEOUT);
  EXPECT_GE(Seconds(), 10.0);
  EXPECT_LT(Seconds(), 10.2);
  EXPECT_EQ(net::ResolvedAddress, kStale);
  EXPECT_EQ(udp.PendingReceives(), 0u);
}

TEST_F(DnsResolverTest, ALateAnswerToTheFirstTryDoesNotResolveTheRetry) {
  Answer({{192, 0, 2, 80}}, 150'000'000);  // 15 s: after the first try gave up
  EXPECT_EQ(Resolve("update.example.com"), EFI_TIMEOUT);
  udp.peer = nullptr;  // the retry's own query is lost
  EXPECT_EQ(Resolve("update.example.com"), EFI_TIMEOUT);
  EXPECT_EQ(net::ResolvedAddress, kStale);
}

TEST_F(DnsResolverTest, RejectedRepliesLeaveTheAddressAlone) {
  struct Case {
    const char* what;
    std::function<Bytes(const Bytes&)> reply;
  };
  const Case cases[] = {
      {"truncated", [](const Bytes& q) { return Bytes(q.begin(), q.begin() + 6); }},
      {"foreign id",
       [](const Bytes& q) {
         Bytes r = Reply(q, {AddressAnswer(192, 0, 2, 66)});
         r[1] ^= 0xFF;
         return r;
       }},
      {"no answer", [](const Bytes& q) { return Reply(q, {}); }},
      {"empty datagram", [](const Bytes&) { return Bytes{}; }},
  };
  for (const Case& c : cases) {
    udp.peer = [&](const Bytes& query) { return std::vector<Datagram>{{c.reply(query), 10'000}}; };
    EXPECT_EQ(Resolve("update.example.com"), net::kDnsReplyRejected) << c.what;
    EXPECT_EQ(net::ResolvedAddress, kStale) << c.what;
  }
}

TEST_F(DnsResolverTest, RoutesOfTheRecordAreAddedAndBadCallsRefused) {
  Answer({{192, 0, 2, 80}});
  EFI_IP4_ROUTE_TABLE route{{}, {}, {{10, 0, 2, 2}}};
  EFI_IP4_IPCONFIG_DATA record{kStation, {{255, 255, 255, 0}}, 1, &route};
  ASSERT_EQ(Resolve("update.example.com", &record), EFI_SUCCESS);
  EXPECT_EQ(udp.routes.size(), 1u);

  net::DNS_DATA* dns = nullptr;
  EFI_IPv4_ADDRESS mask{};
  ASSERT_EQ(net::gNetDns.DNSInit(&net::gNetDns, &dns, &mask), EFI_SUCCESS);
  EXPECT_EQ(net::gNetDns.DNSConnect(&net::gNetDns, nullptr, nullptr, dns), EFI_ABORTED);
  ASSERT_EQ(net::gNetDns.DNSConnect(&net::gNetDns, controller, nullptr, dns), EFI_SUCCESS);
  EXPECT_EQ(net::gNetDns.GetIPbyName(&net::gNetDns, dns, "bad..name"), EFI_INVALID_PARAMETER);
  EXPECT_EQ(udp.sent.size(), 1u);  // nothing went out for the bad name
}

TEST_F(DnsResolverTest, TheConfiguredUpdateServerCanBeResolved) {
  Answer({{192, 0, 2, 90}});
  net::DNS_DATA* dns = nullptr;
  EFI_IPv4_ADDRESS mask{};
  ASSERT_EQ(net::gNetDns.DNSInit(&net::gNetDns, &dns, &mask), EFI_SUCCESS);
  ASSERT_EQ(net::gNetDns.DNSConnect(&net::gNetDns, controller, nullptr, dns), EFI_SUCCESS);
  ASSERT_EQ(net::gNetDns.GetIdxIPbyName(&net::gNetDns, dns), EFI_SUCCESS);
  EXPECT_EQ(net::ResolvedAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 90}}));
}

TEST(RandomFromTime, PacksTheClockAndMixesInTheNanoseconds) {
  EFI_TIME time{};
  time.Year = 2026;
  time.Month = 12;
  time.Day = 29;
  time.Hour = 1;
  time.Minute = 2;
  time.Second = 3;
  EXPECT_EQ(net::RandomFromTime(time),
            ((254u << 24) | (29u << 16) | (2u << 8) | 3u) ^ (2026u << 7));
  EFI_TIME later = time;
  later.Nanosecond = 5000;
  EXPECT_NE(net::RandomFromTime(later) & 0xFFFF, net::RandomFromTime(time) & 0xFFFF);
}

}  // namespace
