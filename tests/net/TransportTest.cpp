// The UDP and TCP instance wrappers on scripted fake services: bounded waits, completion
// statuses, routes and the transmit flag.
#include <gtest/gtest.h>

#include "net/transport/Endpoints.h"
#include "net/transport/Routes.h"
#include "net/transport/Tcp4Pack.h"
#include "net/transport/TimedWait.h"
#include "net/transport/Udp4Pack.h"
#include "tests/net/NetFixture.h"

namespace {

using fake::Bytes;

class UdpTransportTest : public net_test::NetFixture {
 protected:
  UdpTransportTest() : udp(controller) {
    net::gNetDns.ImageHandle = fw.image();
    EFI_IPv4_ADDRESS mask{{255, 255, 255, 0}};
    EXPECT_EQ(net::gNetDns.DNSInit(&net::gNetDns, &dns, &mask), EFI_SUCCESS);
    EXPECT_EQ(net::gNetDns.DNSConnect(&net::gNetDns, controller, nullptr, dns), EFI_SUCCESS);
  }

  fake::FakeUdp4Service udp;
  net::DNS_DATA* dns = nullptr;
};

TEST_F(UdpTransportTest, AReceptionThatNeverCompletesTimesOutAndIsCancelled) {
  size_t events = fw.OpenEventCount();
  double start = Seconds();
  EXPECT_EQ(net::UDPReceive(), EFI_TIMEOUT);
  EXPECT_GE(Seconds() - start, 10.0);
  EXPECT_LT(Seconds() - start, 10.1);
  EXPECT_EQ(fw.OpenEventCount(), events);  // the wait's timer is gone
  EXPECT_EQ(udp.PendingReceives(), 0u);    // and the token is no longer queued
  EXPECT_EQ(net::CurrentUdp4Pack->RxFlag, 0);
  EXPECT_EQ(net::NetTimeoutFlag, 0);
}

TEST_F(UdpTransportTest, ALateDatagramCannotCompleteAnAbandonedReception) {
  udp.peer = [](const Bytes&) { return std::vector<fake::Datagram>{{{1, 2, 3}, 200'000'000}}; };
  uint8_t query[] = {0xAB};
  ASSERT_EQ(net::DNSTransmit(query, 1), EFI_SUCCESS);
  ASSERT_EQ(net::UDPReceive(), EFI_TIMEOUT);
  net::UDP4_PACK* first = net::CurrentUdp4Pack;

  // The next attempt's instance; the first one's reply arrives while it waits.
  EFI_IPv4_ADDRESS mask{{255, 255, 255, 0}};
  net::DNS_DATA* second = nullptr;
  ASSERT_EQ(net::gNetDns.DNSInit(&net::gNetDns, &second, &mask), EFI_SUCCESS);
  ASSERT_EQ(net::gNetDns.DNSConnect(&net::gNetDns, controller, nullptr, second), EFI_SUCCESS);
  udp.peer = nullptr;
  EXPECT_EQ(net::UDPReceive(), EFI_TIMEOUT);
  EXPECT_EQ(first->RxFlag, 0);
  EXPECT_EQ(net::CurrentUdp4Pack->RxFlag, 0);
}

TEST_F(UdpTransportTest, TransmitReturnsTheCompletionStatus) {
  uint8_t query[] = {1, 2, 3};
  udp.transmitPolls = 3;
  EXPECT_EQ(net::DNSTransmit(query, 3), EFI_SUCCESS);
  EXPECT_EQ(udp.sent.back(), (Bytes{1, 2, 3}));
  EXPECT_EQ(net::CurrentUdp4Pack->TxFlag, 0);

  udp.transmitStatus = EFI_ICMP_ERROR;
  EXPECT_EQ(net::DNSTransmit(query, 3), EFI_ICMP_ERROR);

  udp.neverCompleteTransmit = true;
  EXPECT_EQ(net::DNSTransmit(query, 3), EFI_TIMEOUT);
}

TEST_F(UdpTransportTest, OnlyRoutesWithAGatewayAreAdded) {
  EFI_IP4_ROUTE_TABLE table[] = {{{}, {}, {}}, {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{10, 0, 2, 2}}}};
  EFI_IP4_IPCONFIG_DATA record{{{10, 0, 2, 15}}, {{255, 255, 255, 0}}, 1, table};
  EXPECT_EQ(net::DNS_Route(record), EFI_SUCCESS);
  EXPECT_TRUE(udp.routes.empty());
  record.RouteTableSize = 2;
  EXPECT_EQ(net::DNS_Route(record), EFI_SUCCESS);
  ASSERT_EQ(udp.routes.size(), 1u);
  EXPECT_EQ(udp.routes[0].GatewayAddress, (EFI_IPv4_ADDRESS{{10, 0, 2, 2}}));
}

TEST_F(UdpTransportTest, ConfigurationTalksToTheServerOnPort53) {
  EXPECT_EQ(udp.config.RemotePort, 53);
  EXPECT_EQ(udp.config.SubnetMask, (EFI_IPv4_ADDRESS{{255, 255, 255, 0}}));
  EXPECT_EQ(udp.config.TimeToLive, 64);
  EXPECT_EQ(net::CurrentUdp4Pack->Udp4SessionData->SourcePort, 49152);
}

class TcpTransportTest : public net_test::NetFixture {
 protected:
  TcpTransportTest() : tcp(controller) {
    pack.RemotePort = net::kHttpPort;
    pack.StationAddress = {{10, 0, 2, 15}};
    pack.SubnetMask = {{255, 255, 255, 0}};
    net::SetTcpNotifies(pack);
    net::CurrentTcp4Pack = &pack;
    net::NetDeviceHandle = controller;
    net::ResolvedAddress = {{192, 0, 2, 80}};
    EXPECT_EQ(net::TCP_Open(fw.image()), EFI_SUCCESS);
    EXPECT_EQ(net::InitializeInstanceData(pack), EFI_SUCCESS);
  }
  ~TcpTransportTest() override { net::CurrentTcp4Pack = nullptr; }

  fake::FakeTcp4Service tcp;
  net::TCP4_PACK pack{};
};

TEST_F(TcpTransportTest, ConfigurationConnectsToTheResolvedServer) {
  EFI_TCP4_CONFIG_DATA* config = nullptr;
  ASSERT_EQ(net::TCP_Configure(&config), EFI_SUCCESS);
  EXPECT_EQ(tcp.config.AccessPoint.RemoteAddress, (EFI_IPv4_ADDRESS{{192, 0, 2, 80}}));
  EXPECT_EQ(tcp.config.AccessPoint.RemotePort, 80);
  EXPECT_EQ(tcp.config.AccessPoint.ActiveFlag, 1);
  EXPECT_EQ(tcp.config.TimeToLive, 128);
  EXPECT_EQ(tcp.option.ReceiveBufferSize, 65535u);
  EXPECT_EQ(tcp.option.DataRetries, 12u);
  EXPECT_EQ(tcp.option.EnableNagle, 1);
  EXPECT_EQ(tcp.option.EnableWindowScaling, 0);
}

TEST_F(TcpTransportTest, TransmitBeforeCompletionReturnsTransmitsOwnStatus) {
  EXPECT_EQ(net::HttpTransmit("GET / HTTP/1.1\r\n\r\n"), EFI_SUCCESS);
  EXPECT_EQ(tcp.sent.back(), "GET / HTTP/1.1\r\n\r\n");
  tcp.transmitStatus = EFI_DEVICE_ERROR;
  tcp.completeInTransmit = true;
  EXPECT_EQ(net::HttpTransmit("GET /b HTTP/1.1\r\n\r\n"), EFI_DEVICE_ERROR);
}

TEST_F(TcpTransportTest, ALateCompletionDoesNotAnswerForTheNextRequest) {
  ASSERT_EQ(net::HttpTransmit("first"), EFI_SUCCESS);
  tcp.CompleteTransmits();  // late: after HttpTransmit returned
  EXPECT_EQ(pack.TxFlag, 1);
  EXPECT_EQ(net::HttpTransmit("second"), EFI_SUCCESS);  // still pending: not EFI_NOT_READY
}

}  // namespace
