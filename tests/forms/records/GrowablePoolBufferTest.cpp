#include "forms/records/GrowablePoolBuffer.h"

#include <gtest/gtest.h>

#include "tests/firmware/FakeFirmware.h"

namespace forms {
namespace {

TEST(GrowablePoolBuffer, GrowsByWholeStepsAfterTheFirstBlockAndByHalfItsSizeAtLeast) {
  fake::FakeFirmware firmware;
  GrowablePoolBuffer buffer({512, 128});
  size_t at = 0;
  ASSERT_EQ(buffer.Extend(4, at), EFI_SUCCESS);
  EXPECT_EQ(buffer.capacity(), 512u);
  ASSERT_EQ(buffer.Extend(508, at), EFI_SUCCESS);
  EXPECT_EQ(buffer.capacity(), 512u);
  ASSERT_EQ(buffer.Extend(1, at), EFI_SUCCESS);
  EXPECT_EQ(at, 512u);
  EXPECT_EQ(buffer.capacity(), 768u);  // half of 512 is two steps
  ASSERT_EQ(buffer.Extend(300, at), EFI_SUCCESS);
  EXPECT_EQ(buffer.capacity(), 1152u);  // half of 768 is three steps, more than the one needed
  // One record larger than half the buffer takes as many steps as it needs.
  ASSERT_EQ(buffer.Extend(1000, at), EFI_SUCCESS);
  EXPECT_EQ(buffer.capacity(), 1152u + 6 * 128);
  EXPECT_EQ(firmware.LivePoolAllocations(), 1u);  // every old buffer was freed
}

TEST(GrowablePoolBuffer, KeepsItsContentsAcrossStepsAndWhenAStepFails) {
  fake::FakeFirmware firmware;
  GrowablePoolBuffer buffer({4096, 4096});
  size_t at = 0;
  ASSERT_EQ(buffer.Extend(4000, at), EFI_SUCCESS);
  buffer.bytes()[3999] = 0x5A;
  ASSERT_EQ(buffer.Extend(5000, at), EFI_SUCCESS);
  EXPECT_EQ(buffer.capacity(), 12288u);
  EXPECT_EQ(buffer.bytes()[3999], 0x5A);
  EXPECT_EQ(buffer.bytes()[at + 4999], 0);  // added bytes are zero

  firmware.FailPoolAfter(0);
  EXPECT_EQ(buffer.Extend(4000, at), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(buffer.size(), 9000u);
  EXPECT_EQ(buffer.capacity(), 12288u);
  EXPECT_EQ(buffer.bytes()[3999], 0x5A);
  // Room that is already there needs no pool.
  EXPECT_EQ(buffer.Extend(3288, at), EFI_SUCCESS);
  EXPECT_EQ(buffer.Extend(SIZE_MAX, at), EFI_OUT_OF_RESOURCES);
}

}  // namespace
}  // namespace forms
