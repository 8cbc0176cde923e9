#include "platform/ByteReader.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::ByteReader;

TEST(ByteReader, ReadsLittleEndianValuesInsideTheBytes) {
  const std::array<uint8_t, 7> bytes = {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xCC};
  ByteReader reader(bytes);
  EXPECT_EQ(reader.Read<uint32_t>(0), 0x12345678u);
  EXPECT_EQ(reader.Read<uint16_t>(5), 0xCCBBu);
  EXPECT_EQ(reader.ReadU24(4), 0xCCBBAAu);
}

TEST(ByteReader, RefusesEveryReadThatLeavesTheBytes) {
  const std::array<uint8_t, 4> bytes = {1, 2, 3, 4};
  ByteReader reader(bytes);
  EXPECT_FALSE(reader.Read<uint32_t>(1));
  EXPECT_FALSE(reader.Read<uint8_t>(4));
  EXPECT_FALSE(reader.Read<uint16_t>(SIZE_MAX));
  EXPECT_FALSE(reader.Slice(2, SIZE_MAX - 1));  // offset + length would wrap around
  EXPECT_FALSE(reader.Sub(5, 0));
  ASSERT_TRUE(reader.Sub(4, 0));
  EXPECT_EQ(reader.Sub(4, 0)->size(), 0u);
  EXPECT_FALSE(ByteReader(nullptr, 16).Read<uint8_t>(0));
}

}  // namespace
