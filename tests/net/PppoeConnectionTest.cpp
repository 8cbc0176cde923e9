// The PPPoE connection end to end on a fake Ethernet segment: discovery, LCP, PAP and IPCP
// against a scripted concentrator.
#include <gtest/gtest.h>

#include <cstring>

#include "net/Ipv4Text.h"
#include "net/ppp/PppPacket.h"
#include "net/pppoe/NetPppoeProtocol.h"
#include "net/pppoe/PppoeLink.h"
#include "platform/Pool.h"
#include "tests/net/NetFixture.h"

namespace {

using fake::Bytes;
using fake::Datagram;
using net::MacAddress;

constexpr MacAddress kOwn = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
constexpr MacAddress kAc = {0x52, 0x54, 0x00, 0xAC, 0xAC, 0x01};
constexpr std::array<uint8_t, 2> kSession = {0x00, 0x2A};

Bytes Copy(std::span<const uint8_t> bytes) { return Bytes(bytes.begin(), bytes.end()); }

// A concentrator with a PPP server behind it: PAP with one password, an address and a name
// server to assign.
struct Concentrator {
  std::string password = "pw";
  bool assignDns = true;
  int lcpRequestsToIgnore = 0;  // the server is not up yet for the first requests
  bool sentOwnLcpRequest = false;
  bool ipcpStarted = false;

  Datagram Session(uint16_t protocol, uint8_t code, uint8_t id, const Bytes& data) const {
    net::PppoeFrame frame(kOwn, kAc, net::kEtherTypeSession, 0, kSession);
    Bytes payload;
    net::AppendBe16(payload, protocol);
    Bytes packet = net::BuildPppPacket(code, id, data);
    payload.insert(payload.end(), packet.begin(), packet.end());
    frame.AddPayload(payload);
    return {Copy(frame.bytes()), 20'000};
  }

  std::vector<Datagram> Discovery(const net::PppoeHeader& header, const Bytes& frame) {
    auto tags = net::ParsePppoeTags(header.payload);
    Bytes uniq;
    for (auto& tag : *tags) {
      if (tag.type == net::kTagHostUniq) uniq = Copy(tag.value);
    }
    const uint8_t name[] = {'B', 'I', 'O', 'S'};
    const uint8_t ac[] = {'a', 'c'};
    if (header.code == net::kPadi) {
      net::PppoeFrame pado(kOwn, kAc, net::kEtherTypeDiscovery, net::kPado, {0, 0});
      pado.AddTag(net::kTagServiceName, name);
      pado.AddTag(net::kTagAcName, ac);
      pado.AddTag(net::kTagHostUniq, uniq);
      return {{Copy(pado.bytes()), 20'000}};
    }
    if (header.code == net::kPadr) {
      net::PppoeFrame pads(kOwn, kAc, net::kEtherTypeDiscovery, net::kPads, kSession);
      pads.AddTag(net::kTagServiceName, name);
      pads.AddTag(net::kTagHostUniq, uniq);
      return {{Copy(pads.bytes()), 20'000}};
    }
    (void)frame;
    return {};
  }

  std::vector<Datagram> operator()(const Bytes& frame) {
    auto header = net::ParsePppoeHeader(frame);
    if (!header) return {};
    if (header->etherType == net::kEtherTypeDiscovery) return Discovery(*header, frame);
    auto packet = net::ParsePppPacket(header->payload);
    if (!packet) return {};
    Bytes data = Copy(packet->data);
    std::vector<Datagram> out;
    if (packet->protocol == net::kPppProtocolLcp && packet->code == net::kConfigureRequest) {
      if (lcpRequestsToIgnore > 0) {
        --lcpRequestsToIgnore;
        return {};
      }
      out.push_back(Session(net::kPppProtocolLcp, net::kConfigureAck, packet->identifier, data));
      if (!sentOwnLcpRequest) {
        sentOwnLcpRequest = true;
        out.push_back(Session(net::kPppProtocolLcp, net::kConfigureRequest, 1,
                              {3, 4, 0xC0, 0x23, 5, 6, 0x0A, 0x0B, 0x0C, 0x0D}));
      }
    } else if (packet->protocol == net::kPppProtocolPap && packet->code == 1) {
      size_t nameLength = data[0];
      std::string given(data.begin() + 2 + nameLength, data.end());
      bool ok = given == password;
      out.push_back(Session(net::kPppProtocolPap, ok ? 2 : 3, packet->identifier, {0}));
      if (ok && !ipcpStarted) {
        ipcpStarted = true;
        out.push_back(
            Session(net::kPppProtocolIpcp, net::kConfigureRequest, 1, {3, 6, 10, 0, 0, 1}));
      }
    } else if (packet->protocol == net::kPppProtocolIpcp &&
               packet->code == net::kConfigureRequest) {
      Bytes wanted = {3, 6, 100, 64, 0, 2};
      if (assignDns) wanted.insert(wanted.end(), {129, 6, 100, 64, 0, 1});
      Bytes rejected;
      for (size_t i = 0; i + 6 <= data.size(); i += 6) {
        if (data[i] == 131 || (!assignDns && data[i] == 129))
          rejected.insert(rejected.end(), data.begin() + i, data.begin() + i + 6);
      }
      if (!rejected.empty()) {
        out.push_back(
            Session(net::kPppProtocolIpcp, net::kConfigureReject, packet->identifier, rejected));
      } else if (data == wanted) {
        out.push_back(Session(net::kPppProtocolIpcp, net::kConfigureAck, packet->identifier, data));
      } else {
        out.push_back(
            Session(net::kPppProtocolIpcp, net::kConfigureNak, packet->identifier, wanted));
      }
    }
    return out;
  }
};

class PppoeConnectionTest : public net_test::NetFixture {
 protected:
  PppoeConnectionTest() : mnp(controller, kOwn) {
    net::gNetPppoe.ImageHandle = fw.image();
    std::strcpy(config.Login_Name, "user");
    std::strcpy(config.Login_Password, "pw");
  }
  ~PppoeConnectionTest() override { net::ReleasePppoeContext(context); }

  EFI_STATUS Connect() {
    mnp.peer = [this](const Bytes& frame) { return peer(frame); };
    EFI_STATUS status = net::gNetPppoe.PPPOEInit(&net::gNetPppoe, controller, &context, &config);
    if (!EFI_ERROR(status)) status = net::gNetPppoe.Discovery(&net::gNetPppoe, context);
    if (!EFI_ERROR(status))
      status = net::gNetPppoe.Session(&net::gNetPppoe, context, &address, &dns);
    return status;
  }

  fake::FakeMnpService mnp;
  Concentrator peer;
  net::PPPOE_CONFIG config{};
  net::PPPOE_CONTEXT* context = nullptr;
  EFI_IPv4_ADDRESS address{};
  EFI_IPv4_ADDRESS dns{};
};

TEST_F(PppoeConnectionTest, ConnectsWithPapAndLearnsTheAddresses) {
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  EXPECT_EQ(address, (EFI_IPv4_ADDRESS{{100, 64, 0, 2}}));
  EXPECT_EQ(dns, (EFI_IPv4_ADDRESS{{100, 64, 0, 1}}));
  EXPECT_EQ(config.ServiceNameLength, 4u);
  EXPECT_EQ(config.LoginNameLength, 4);
  EXPECT_EQ(config.Mru, 1492);
  EXPECT_EQ(fw.HandlesWith(net::ORVE_PPPOE_DATA_GUID).size(), 1u);
  EXPECT_EQ(trace.text().find("pw"), std::string::npos);  // the password is never traced
  EXPECT_EQ(net::gNetPppoe.Stop(&net::gNetPppoe, context), EFI_SUCCESS);
}

TEST_F(PppoeConnectionTest, AnLcpRequestSentBeforeTheServerListensIsResent) {
  peer.lcpRequestsToIgnore = 2;
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  EXPECT_GE(Seconds(), 6.0);
}

TEST_F(PppoeConnectionTest, AWrongPasswordFails) {
  std::strcpy(config.Login_Password, "bad");
  EXPECT_EQ(Connect(), EFI_INVALID_PARAMETER);
}

TEST_F(PppoeConnectionTest, WithoutANameServerTheBuiltInResolverIsUsed) {
  peer.assignDns = false;
  ASSERT_EQ(Connect(), EFI_SUCCESS);
  EXPECT_EQ(address, (EFI_IPv4_ADDRESS{{100, 64, 0, 2}}));
  EXPECT_EQ(dns, net::BuiltInResolverAddress());
}

TEST_F(PppoeConnectionTest, ASilentServerEndsTheSessionInBoundedTime) {
  peer.lcpRequestsToIgnore = 1000;
  EXPECT_EQ(Connect(), EFI_UNSUPPORTED);
  EXPECT_LE(Seconds(), 40.0);
}

TEST_F(PppoeConnectionTest, SessionBeforeDiscoveryAndBadArguments) {
  net::PPPOE_CONTEXT* none = nullptr;
  EXPECT_EQ(net::gNetPppoe.PPPOEInit(&net::gNetPppoe, nullptr, &none, &config), EFI_ABORTED);
  ASSERT_EQ(net::gNetPppoe.PPPOEInit(&net::gNetPppoe, controller, &context, &config), EFI_SUCCESS);
  EXPECT_EQ(net::gNetPppoe.Session(&net::gNetPppoe, context, &address, &dns), EFI_NOT_READY);
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_EQ(net::gNetPppoe.DeviceHandle(&net::gNetPppoe, &count, &handles), EFI_SUCCESS);
  EXPECT_EQ(count, 1u);
  platform::FreePoolMemory(handles);
}

}  // namespace
