#include <gtest/gtest.h>

#include <string>

#include "net/trace/NetDebugPrint.h"
#include "tests/net/NetFixture.h"

namespace {

using net::TraceArg;

std::string Format(std::string_view format, std::initializer_list<TraceArg> args) {
  char buffer[64];
  size_t length = net::FormatTrace(buffer, format, std::span(args.begin(), args.size()));
  EXPECT_EQ(buffer[length], '\0');
  return std::string(buffer, length);
}

TEST(TraceFormat, Directives) {
  struct Case {
    std::string_view format;
    std::initializer_list<TraceArg> args;
    std::string expected;
  };
  const Case cases[] = {
      {"%a=%d\n", {"mask", -5}, "mask=-5\n"},
      {"%d.%d.%d.%d", {uint8_t{10}, uint8_t{0}, uint8_t{2}, uint8_t{255}}, "10.0.2.255"},
      {"%x %X %02x", {255u, 0xABCDu, 5u}, "ff ABCD 05"},
      {"%r / %r", {EFI_TIMEOUT, EFI_SUCCESS}, "Time out / Success"},
      {"%r", {EfiError(99)}, "8000000000000063"},
      {"100%% %u", {uint64_t{18446744073709551615ull}}, "100% 18446744073709551615"},
      {"left %d %a", {7}, "left 7 "},  // a directive without an argument prints nothing
      {"%lx", {0x1234u}, "1234"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(TraceFormat, NeverWritesPastTheBuffer) {
  char buffer[8] = {};
  size_t length = net::FormatTrace(std::span(buffer, 5), "%a", {{TraceArg("abcdefgh")}});
  EXPECT_EQ(length, 4u);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(buffer[5], '\0');
}

TEST(NetTrace, LongTextsEndWithTheOverflowMark) {
  std::array<char, net::kTraceBufferSize> buffer;
  std::string whole(2006, 'a');
  TraceArg arg(whole.c_str());
  EXPECT_EQ(net::FormatNetTrace(buffer, "%a", {&arg, 1}), whole);

  for (size_t size : {2007u, 5000u}) {
    std::string longer(size, 'b');
    TraceArg big(longer.c_str());
    std::string_view text = net::FormatNetTrace(buffer, "%a", {&big, 1});
    EXPECT_EQ(text.size(), net::kTraceBufferSize - 1);
    EXPECT_TRUE(text.ends_with(net::kTraceOverflowText)) << size;
    EXPECT_EQ(buffer.back(), '\0');
  }
}

class NetDebugPrintTest : public net_test::NetFixture {};

TEST_F(NetDebugPrintTest, ReportsAsciiDebugCodes) {
  EXPECT_EQ(net::NET_DebugPrint(net::kNetTraceAll, "DNS Init %a %d\n", "Start", 3), EFI_SUCCESS);
  EXPECT_EQ(trace.text(), "DNS Init Start 3\n");
  EXPECT_EQ(trace.reports(), 1u);
}

TEST(NetDebugPrintWithoutService, ReturnsTheLookupFailureQuietly) {
  fake::FakeFirmware fw;
  EXPECT_EQ(net::NET_DebugPrint(net::kNetTraceAll, "nobody listens\n"), EFI_NOT_FOUND);
}

}  // namespace
