#include "update/flash/FlashCapsule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/uefi/Hob.h"

namespace update {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Header(const EFI_GUID& guid, uint32_t headerSize, uint32_t imageSize) {
  EFI_CAPSULE_HEADER header{guid, headerSize, 0, imageSize};
  Bytes bytes(sizeof(header));
  std::memcpy(bytes.data(), &header, sizeof(header));
  bytes.resize(headerSize, 0);
  return bytes;
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(FlashCapsule, FindsTheImageBehindTheOuterHeaderOrAlone) {
  const Bytes inner = Join(Header(FLASH_CAPSULE_GUID, 28, 40), Bytes(12, 0xAB));
  const Bytes wrapped = Join(Header(FLASH_OUTER_CAPSULE_GUID, 32, 72), inner);

  auto image = FindImageInCapsuleBlock(wrapped, FLASH_OUTER_CAPSULE_GUID);
  ASSERT_EQ(image.size(), inner.size());
  EXPECT_EQ(image.data(), wrapped.data() + 32);

  // A block without the outer wrapper is accepted when it is the image itself.
  EXPECT_EQ(FindImageInCapsuleBlock(inner, FLASH_OUTER_CAPSULE_GUID).size(), inner.size());
}

// Sizes come from memory that another phase wrote: none may take a read past the block.
TEST(FlashCapsule, HeadersAndSizesThatDoNotFitTheBlockGiveNothing) {
  const Bytes inner = Join(Header(FLASH_CAPSULE_GUID, 28, 40), Bytes(12, 0));
  const struct {
    const char* what;
    Bytes block;
  } cases[] = {
      {"outer header size past the end",
       [] {
         Bytes b = Header(FLASH_OUTER_CAPSULE_GUID, 28, 0);
         b[16] = 0xFF;  // HeaderSize low byte
         b[17] = 0xFF;
         return b;
       }()},
      {"nothing after the outer header", Header(FLASH_OUTER_CAPSULE_GUID, 28, 28)},
      {"inner header cut short", Join(Header(FLASH_OUTER_CAPSULE_GUID, 28, 40), Bytes(12, 0))},
      {"image larger than the block", Join(Header(FLASH_CAPSULE_GUID, 28, 4096), Bytes(12, 0))},
      {"another GUID", Join(Header(FLASH_OUTER_CAPSULE_GUID, 28, 68),
                            Join(Header(FLASH_OUTER_CAPSULE_GUID, 28, 40), Bytes(12, 0)))},
      {"empty block", Bytes{}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(FindImageInCapsuleBlock(c.block, FLASH_OUTER_CAPSULE_GUID).empty()) << c.what;
  EXPECT_FALSE(FindImageInCapsuleBlock(inner, FLASH_OUTER_CAPSULE_GUID).empty());
}

}  // namespace
}  // namespace update
