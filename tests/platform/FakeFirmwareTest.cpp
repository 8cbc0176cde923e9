// The fake must behave like the firmware where product code relies on it.
#include "tests/firmware/FakeFirmware.h"

#include <gtest/gtest.h>

#include "platform/Event.h"
#include "platform/Pool.h"
#include "platform/Protocol.h"
#include "platform/Trace.h"

namespace {

constexpr EFI_GUID kProbe = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

void EFIAPI Count(EFI_EVENT, void* context) { ++*static_cast<int*>(context); }

TEST(FakeFirmware, ProtocolNotifyFiresForASignalledGuid) {
  fake::FakeFirmware firmware;
  int fired = 0;
  auto event = platform::Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &fired);
  void* registration = nullptr;
  ASSERT_EQ(platform::BootServices().RegisterProtocolNotify(&kProbe, event.get(), &registration),
            EFI_SUCCESS);
  EXPECT_EQ(platform::SignalProtocol(kProbe), EFI_SUCCESS);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firmware.InstalledCount(kProbe), 0u);
}

TEST(FakeFirmware, PeriodicTimerFiresOncePerPeriod) {
  fake::FakeFirmware firmware;
  int fired = 0;
  auto event = platform::Event::Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Count, &fired);
  platform::BootServices().SetTimer(event.get(), TimerPeriodic, 5'000'000);
  firmware.AdvanceTime(12'000'000);
  EXPECT_EQ(fired, 2);
  event.Reset();
  EXPECT_EQ(firmware.OpenEventCount(), 0u);
}

TEST(FakeFirmware, PoolOwnersReturnTheirMemoryAndPoolCanRunOut) {
  fake::FakeFirmware firmware;
  {
    auto buffer = platform::MakePoolArray<uint32_t>(16);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer.get()[15], 0u);  // pool buffers from the platform layer are zero-filled
    EXPECT_EQ(firmware.LivePoolAllocations(), 1u);
  }
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
  firmware.FailPoolAfter(0);
  EXPECT_FALSE(platform::MakePoolArray<uint8_t>(8));
  EXPECT_FALSE(platform::MakePoolArray<uint64_t>(SIZE_MAX / 4));  // byte size would overflow
}

TEST(FakeFirmware, TraceReachesTheDebugPort) {
  fake::FakeFirmware firmware;
  platform::TraceHex("status ", 0x800000000000000Eull);
  EXPECT_EQ(firmware.trace(), "status 800000000000000E\n");
}

}  // namespace
