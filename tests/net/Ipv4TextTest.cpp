#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "net/Ipv4Text.h"
#include "net/dns/DnsMessage.h"

namespace {

TEST(Ipv4Text, ParsesDottedQuadsOnly) {
  EXPECT_EQ(net::ParseIpv4(u"192.0.2.53"), (EFI_IPv4_ADDRESS{{192, 0, 2, 53}}));
  EXPECT_EQ(net::ParseIpv4(u"0.0.0.0"), EFI_IPv4_ADDRESS{});
  for (std::u16string_view bad : {u"", u"1.2.3", u"1.2.3.4.5", u"256.0.0.1", u"1..2.3", u"1.2.3.4 ",
                                  u"01234.1.1.1", u"a.b.c.d"})
    EXPECT_FALSE(net::ParseIpv4(bad).has_value());
}

// The build settings are data the firmware trusts: check them where they are made.
TEST(NetworkSettings, AreUsable) {
  EXPECT_NE(net::BuiltInResolverAddress(), EFI_IPv4_ADDRESS{});
  for (std::u16string_view host : {build::kUpdateServerHost, build::kUpdateTestHost}) {
    std::string ascii(host.begin(), host.end());
    std::array<uint8_t, net::kDnsQueryBufferSize> query{};
    EXPECT_TRUE(net::BuildDnsQuery(1, ascii, query).has_value()) << ascii;
  }
  EXPECT_FALSE(build::kPppoeServiceName.empty());
}

}  // namespace
