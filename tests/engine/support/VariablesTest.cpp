/*
 * Checks two ways of reading a firmware variable into pool memory, on a fake firmware that holds
 * the variables and counts the live pool blocks. ReadVariableAlloc returns a new buffer for the
 * caller to free, while ReadVariableRealloc works on the caller's buffer and size and may replace
 * both. FailPoolAfter(0) makes the allocation that follows fail.
 */
#include "engine/support/Variables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/support/Memory.h"
#include "platform/Pool.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

constexpr EFI_GUID kVendor = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

TEST(ReadVariableAlloc, ReadsIntoATerminatedBufferOfItsOwn) {
  fake::FakeFirmware firmware;
  firmware.SetVariable(u"Setup", kVendor, {1, 2, 3}, EFI_VARIABLE_BOOTSERVICE_ACCESS);
  uint32_t attributes = 0;
  UINTN size = 0;
  platform::PoolPtr<uint8_t> data(
      static_cast<uint8_t*>(ReadVariableAlloc(u"Setup", &kVendor, &attributes, &size)));
  ASSERT_TRUE(data);
  EXPECT_EQ(size, 3u);
  // Four bytes are compared although the size is 3: a zero byte follows the data and is not
  // counted in the size.
  EXPECT_EQ(std::memcmp(data.get(), "\x01\x02\x03\x00", 4), 0);
  EXPECT_EQ(attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);
}

TEST(ReadVariableAlloc, GivesNullForAMissingVariableOrAnExhaustedPool) {
  fake::FakeFirmware firmware;
  UINTN size = 0;
  EXPECT_EQ(ReadVariableAlloc(u"Setup", &kVendor, nullptr, &size), nullptr);
  EXPECT_EQ(size, 0u);  // as GetVariable left it
  firmware.SetVariable(u"Setup", kVendor, {1, 2, 3});
  firmware.FailPoolAfter(0);
  EXPECT_EQ(ReadVariableAlloc(u"Setup", &kVendor, nullptr, &size), nullptr);
  EXPECT_EQ(size, 3u);
}

TEST(ReadVariableRealloc, GrowsTheCallersBufferWhenItIsTooSmall) {
  fake::FakeFirmware firmware;
  firmware.SetVariable(u"Setup", kVendor, std::vector<uint8_t>(40, 0x5A));
  UINTN size = 8;
  // The buffer has to come from the pool, since the call frees it when the 40 bytes do not fit
  // into its 8.
  void* buffer = AllocZeroedBuffer(size);
  uint32_t attributes = 0;
  EXPECT_EQ(ReadVariableRealloc(u"Setup", &kVendor, &attributes, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(size, 40u);
  EXPECT_EQ(static_cast<uint8_t*>(buffer)[39], 0x5A);
  EXPECT_EQ(firmware.LivePoolAllocations(), 1u);  // the small buffer went back
  EXPECT_EQ(FreeAndClear(&buffer), EFI_SUCCESS);

  // A null buffer counts as none, whatever the size says.
  size = 1000;
  EXPECT_EQ(ReadVariableRealloc(u"Setup", &kVendor, nullptr, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(size, 40u);
  FreeAndClear(&buffer);
}

TEST(ReadVariableRealloc, LeavesNoBufferWhenTheLargerOneCannotBeHad) {
  fake::FakeFirmware firmware;
  firmware.SetVariable(u"Setup", kVendor, std::vector<uint8_t>(40, 0x5A));
  UINTN size = 8;
  void* buffer = AllocZeroedBuffer(size);
  // The small buffer is allocated before the pool is made to fail, so it is the larger one that is
  // refused.
  firmware.FailPoolAfter(0);
  EXPECT_EQ(ReadVariableRealloc(u"Setup", &kVendor, nullptr, &size, &buffer), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(buffer, nullptr);
  // The old buffer is freed even on this failure, which leaves the caller nothing to free and no
  // stale pointer.
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
  EXPECT_EQ(ReadVariableRealloc(u"Other", &kVendor, nullptr, &size, &buffer), EFI_NOT_FOUND);
}

}  // namespace
