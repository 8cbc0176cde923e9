// The DHCP bring-up against a scripted DHCP4 service.
#include <gtest/gtest.h>

#include "net/dhcp/NetCableProtocol.h"
#include "platform/Pool.h"
#include "tests/net/NetFixture.h"

namespace {

class CableTest : public net_test::NetFixture {
 protected:
  CableTest() : dhcp(controller) { net::gNetCable.ImageHandle = fw.image(); }
  ~CableTest() override { platform::FreePoolMemory(record.RouteTable); }

  EFI_STATUS Start() { return net::gNetCable.Start(&net::gNetCable, controller, &record, nullptr); }

  fake::FakeDhcp4Service dhcp;
  EFI_IP4_IPCONFIG_DATA record{};
};

TEST_F(CableTest, ALeaseFillsTheRecordWithOneDefaultRoute) {
  size_t events = fw.OpenEventCount();
  ASSERT_EQ(Start(), EFI_SUCCESS);
  EXPECT_EQ(record.StationAddress, (EFI_IPv4_ADDRESS{{10, 0, 2, 15}}));
  EXPECT_EQ(record.SubnetMask, (EFI_IPv4_ADDRESS{{255, 255, 255, 0}}));
  ASSERT_EQ(record.RouteTableSize, 1u);
  EXPECT_EQ(record.RouteTable[0].SubnetAddress, EFI_IPv4_ADDRESS{});
  EXPECT_EQ(record.RouteTable[0].SubnetMask, EFI_IPv4_ADDRESS{});
  EXPECT_EQ(record.RouteTable[0].GatewayAddress, (EFI_IPv4_ADDRESS{{10, 0, 2, 2}}));
  EXPECT_EQ(dhcp.requestedOptions, (std::vector<uint8_t>{55, 3, 1, 3, 6}));
  EXPECT_EQ(dhcp.childrenDestroyed, dhcp.childrenCreated);
  EXPECT_EQ(fw.OpenEventCount(), events);
  EXPECT_NE(trace.text().find("Cable_Init start success:\n    10.0.2.15\n    255.255.255.0\n"
                              "    10.0.2.2\n"),
            std::string::npos);
}

TEST_F(CableTest, AnExistingLeaseIsTakenWithoutAnExchange) {
  dhcp.initialState = Dhcp4Bound;
  dhcp.router = {};
  ASSERT_EQ(Start(), EFI_SUCCESS);
  EXPECT_EQ(dhcp.starts, 0u);
  EXPECT_LT(Seconds(), 0.1);
  EXPECT_NE(trace.text().find("Cable_Init DHCP already complete!\n"), std::string::npos);
  EXPECT_EQ(record.RouteTable[0].GatewayAddress, EFI_IPv4_ADDRESS{});  // no router, no route
}

TEST_F(CableTest, AServerThatNeverAnswersEndsAfterElevenSecondChanges) {
  dhcp.completeAfter = -1;
  EXPECT_EQ(Start(), EFI_TIMEOUT);
  EXPECT_GE(Seconds(), 10.0);
  EXPECT_LE(Seconds(), 11.5);
  EXPECT_EQ(dhcp.childrenDestroyed, 1u);
  EXPECT_EQ(record.RouteTable, nullptr);
}

TEST_F(CableTest, ACompletionWithoutALeaseIsAFailure) {
  dhcp.finalState = Dhcp4Init;
  EXPECT_TRUE(EFI_ERROR(Start()));
  EXPECT_EQ(record.RouteTableSize, 0u);
  EXPECT_EQ(record.RouteTable, nullptr);
  EXPECT_EQ(dhcp.childrenDestroyed, 1u);
}

TEST_F(CableTest, BadArgumentsAndUnopenableChildren) {
  EXPECT_EQ(net::gNetCable.Start(&net::gNetCable, nullptr, &record, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(dhcp.childrenCreated, 0u);
  EXPECT_EQ(net::gNetCable.Start(&net::gNetCable, fw.NewHandle(), &record, nullptr),
            EFI_UNSUPPORTED);

  dhcp.failOpen = true;
  EXPECT_TRUE(EFI_ERROR(Start()));
  EXPECT_EQ(dhcp.childrenDestroyed, dhcp.childrenCreated);  // the child does not stay behind
}

TEST_F(CableTest, DeviceHandleListsTheDhcpControllers) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_EQ(net::gNetCable.DeviceHandle(&net::gNetCable, &count, &handles), EFI_SUCCESS);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], controller);
  platform::FreePoolMemory(handles);
  EXPECT_EQ(net::gNetCable.Stop(&net::gNetCable), EFI_SUCCESS);
}

}  // namespace
