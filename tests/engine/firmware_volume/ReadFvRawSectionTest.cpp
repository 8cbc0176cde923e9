/*
 * Tests the search for a file's raw section through a list of firmware volumes: the first volume
 * that yields it wins, EFI_BUFFER_TOO_SMALL ends the search, and other errors move on to the next
 * volume. The tests fill fake volumes that share one fake firmware and pass their handles in a
 * pool array. They then check the status, which volumes were asked and how many pool allocations
 * are left.
 */
#include "engine/firmware_volume/ReadFvRawSection.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/firmware/FakeFirmwareVolume.h"

namespace engine {
namespace {

constexpr EFI_GUID kLogo = {
    0x7BB28B99, 0x61BB, 0x11D5, {0x9A, 0x5D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kSubtype = {0x12345678, 0x1111, 0x2222, {3, 3, 3, 3, 3, 3, 3, 3}};

class ReadFvRawSectionTest : public ::testing::Test {
 protected:
  // A handle array as LocateHandleBuffer gives it: in pool memory, for the routine to free.
  platform::PoolPtr<EFI_HANDLE> Handles(std::vector<EFI_HANDLE> handles) {
    auto array = platform::MakePoolArray<EFI_HANDLE>(handles.size());
    std::copy(handles.begin(), handles.end(), array.get());
    return array;
  }

  // Declared first because the volumes are built on it. Members are destroyed in reverse order, so
  // the buffer and the volumes go before the firmware does.
  fake::FakeFirmware firmware;
  fake::FakeFirmwareVolume first{firmware};
  fake::FakeFirmwareVolume second{firmware};
  fake::FakeFirmwareVolume third{firmware};
  platform::PoolPtr<uint8_t> buffer;
  UINTN size = 0;
};

TEST_F(ReadFvRawSectionTest, TheFirstVolumeThatHasTheFilesRawSectionWins) {
  const std::vector<uint8_t> logo = {'B', 'M', 1, 2, 3};
  first.AddFile(kSubtype, {fake::RawSection(std::vector<uint8_t>{9})});  // another file
  // A section of another type stands ahead of the raw one, so the routine has to choose by type
  // and not take the file's first section.
  second.AddFile(kLogo, {fake::SubtypeGuidSection(kSubtype, {}), fake::RawSection(logo)});
  third.AddFile(kLogo, {fake::RawSection(std::vector<uint8_t>{7})});
  EFI_HANDLE noVolume = firmware.NewHandle();
  EXPECT_EQ(ReadFvRawSection(kLogo, buffer, size, 4,
                             Handles({noVolume, first.handle(), second.handle(), third.handle()})),
            EFI_SUCCESS);
  ASSERT_EQ(size, logo.size());
  EXPECT_EQ(std::vector<uint8_t>(buffer.get(), buffer.get() + size), logo);
  // The third volume holds the file too, so zero reads there show that the search stopped at the
  // second.
  EXPECT_EQ(third.readSectionCalls(), 0u);
  EXPECT_EQ(firmware.LivePoolAllocations(), 1u);  // the section; the handle array is gone
}

TEST_F(ReadFvRawSectionTest, BufferTooSmallEndsTheSearch) {
  first.FailNextReadSection(EFI_BUFFER_TOO_SMALL);
  second.AddFile(kLogo, {fake::RawSection(std::vector<uint8_t>{1})});
  EXPECT_EQ(ReadFvRawSection(kLogo, buffer, size, 2, Handles({first.handle(), second.handle()})),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(second.readSectionCalls(), 0u);
  EXPECT_FALSE(buffer);
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST_F(ReadFvRawSectionTest, OtherVolumeErrorsMoveOnAndNoVolumeGivesNotFound) {
  first.FailNextReadSection(EFI_DEVICE_ERROR);
  second.AddFile(kLogo, {fake::SubtypeGuidSection(kSubtype, {})});  // the file, but no raw section
  EXPECT_EQ(ReadFvRawSection(kLogo, buffer, size, 3,
                             Handles({first.handle(), second.handle(), third.handle()})),
            EFI_NOT_FOUND);
  // The third volume is empty. Its one read shows that neither the device error nor the file
  // without a raw section ended the search.
  EXPECT_EQ(third.readSectionCalls(), 1u);
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
  EXPECT_EQ(ReadFvRawSection(kLogo, buffer, size, 0, nullptr), EFI_NOT_FOUND);
}

}  // namespace
}  // namespace engine
