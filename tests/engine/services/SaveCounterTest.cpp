// The count of setup saves.
#include "engine/services/SaveCounter.h"

#include <gtest/gtest.h>

#include "tests/firmware/FakeFirmware.h"

namespace {

constexpr EFI_GUID kUpdateCount = {
    0x81C76078, 0xBFDE, 0x4368, {0x97, 0x90, 0x57, 0x09, 0x14, 0xC0, 0x1A, 0x65}};

TEST(SaveCounter, EachSaveAddsOne) {
  fake::FakeFirmware firmware;
  for (int i = 0; i < 3; ++i) CountSave();
  const fake::Variable* count = firmware.GetVariable(u"SetUpdateCountVar", kUpdateCount);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->data, std::vector<uint8_t>({3, 0, 0, 0}));
}

}  // namespace
