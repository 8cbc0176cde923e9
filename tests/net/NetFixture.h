// A fake machine with a clock, a status-code sink and one network controller.
#pragma once

#include <gtest/gtest.h>

#include "net/dns/NetDnsProtocol.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeNetwork.h"

namespace net_test {

class NetFixture : public ::testing::Test {
 protected:
  NetFixture() {
    EFI_TIME start{};
    start.Year = 2026;
    start.Month = 12;
    start.Day = 29;
    start.Hour = 1;
    start.Minute = 2;
    fake::InstallClock(start);
    controller = fw.NewHandle();
  }

  // Seconds on the fake clock.
  double Seconds() const { return static_cast<double>(fw.Now()) / 1e7; }

  fake::FakeFirmware fw;
  fake::StatusCodeSink trace;
  EFI_HANDLE controller = nullptr;
};

}  // namespace net_test
