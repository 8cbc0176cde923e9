// Pool buffers: who owns what after a reallocation, and that secrets are wiped before they go.
#include "engine/support/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Firmware.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

TEST(ReallocateBuffer, KeepsTheOldBufferWhenTheNewOneCannotBeHad) {
  fake::FakeFirmware firmware;
  auto* old = static_cast<uint8_t*>(AllocZeroedBuffer(4));
  std::memcpy(old, "\x01\x02\x03\x04", 4);
  firmware.FailPoolAfter(0);
  EXPECT_EQ(ReallocateBuffer(old, 4, 64), nullptr);
  EXPECT_EQ(firmware.LivePoolAllocations(), 1u);
  EXPECT_EQ(std::memcmp(old, "\x01\x02\x03\x04", 4), 0);
  firmware.FailPoolAfter(SIZE_MAX);
  EXPECT_EQ(FreeAndClear(&old), EFI_SUCCESS);
  EXPECT_EQ(old, nullptr);
}

TEST(ReallocateBuffer, CopiesWhatFitsAndZeroesTheRest) {
  fake::FakeFirmware firmware;
  struct Case {
    UINTN oldSize, newSize;
    std::string expected;
  } cases[] = {
      {4, 6, std::string("abcd\0\0", 6)},  // grows: the new bytes are zero
      {4, 2, "ab"},                        // shrinks: only what fits
      {0, 3, std::string(3, '\0')},        // no old buffer: a zeroed one
  };
  for (const Case& c : cases) {
    void* old = nullptr;
    if (c.oldSize != 0) {
      old = AllocBuffer(c.oldSize);
      std::memcpy(old, "abcd", c.oldSize);
    }
    auto* grown = static_cast<char*>(ReallocateBuffer(old, c.oldSize, c.newSize));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::string(grown, c.newSize), c.expected) << c.oldSize << " -> " << c.newSize;
    FreeAndClear(&grown);
    EXPECT_EQ(firmware.LivePoolAllocations(), 0u) << "the old buffer was freed";
  }
}

TEST(FreeAndClear, ToleratesNothingToFree) {
  fake::FakeFirmware firmware;
  void* nothing = nullptr;
  EXPECT_EQ(FreeAndClear(&nothing), EFI_SUCCESS);
  EXPECT_EQ(FreeAndClear(static_cast<void**>(nullptr)), EFI_SUCCESS);
  void* foreign = &nothing;  // not pool memory: the pool's refusal comes back
  EXPECT_EQ(FreeAndClear(&foreign), EFI_INVALID_PARAMETER);
  EXPECT_EQ(foreign, nullptr);
}

std::u16string gFreedText;
EFI_STATUS(EFIAPI* gRealFreePool)(void*) = nullptr;

EFI_STATUS EFIAPI RecordingFreePool(void* buffer) {
  gFreedText = static_cast<const char16_t*>(buffer);
  return gRealFreePool(buffer);
}

TEST(ClearAndFreeString, WipesThePasswordBeforeTheBufferGoesBack) {
  fake::FakeFirmware firmware;
  auto* password = static_cast<char16_t*>(AllocBuffer(16));
  std::memcpy(password, u"secret", 14);
  gRealFreePool = platform::BootServices().FreePool;
  gFreedText = u"unchanged";
  platform::BootServices().FreePool = RecordingFreePool;
  ClearAndFreeString(&password);
  platform::BootServices().FreePool = gRealFreePool;
  EXPECT_EQ(gFreedText, u"");
  EXPECT_EQ(password, nullptr);
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST(CompareBytes, GivesTheDifferenceOfTheFirstUnequalPair) {
  EXPECT_EQ(CompareBytes("abc", "abc", 3), 0);
  EXPECT_EQ(CompareBytes("abX", "abc", 2), 0);
  EXPECT_EQ(CompareBytes("\x10", "\x01", 1), 15);
  EXPECT_EQ(CompareBytes("a\x01", "a\xFF", 2), 1 - 255);  // bytes are unsigned
}

}  // namespace
