// The table and bitmap the operating system gets of the displayed logo.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/graphics/BootLogoCapture.h"
#include "engine/graphics/ImagePlacement.h"
#include "engine/graphics/LogoImage.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/image/BmpDecoder.h"
#include "platform/Pool.h"
#include "tests/engine/graphics/GraphicsTestImages.h"
#include "tests/firmware/FakeGraphics.h"

namespace {

// An ACPI table is valid when its bytes add up to 0 modulo 256. The sum is taken as int and the
// cast keeps the low 8 bits, so 0xFF + 0x01 = 256 gives 0.
uint8_t Sum(const std::vector<uint8_t>& bytes) {
  return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0));
}

TEST(BootLogoTable, IsInstalledDisplayedAndStillSumsToZeroOnceRemoved) {
  fake::FakeFirmware firmware;
  graphics_test::FakeAcpiTables acpi(firmware);
  uint8_t image[4] = {};
  InstallBootLogoTable(image, 760, 262, true);
  ASSERT_EQ(acpi.tables.size(), 1u);
  // Refers to an entry inside the vector, so it is used only before the removal. Afterwards the
  // entry is looked up again, because uninstalling and installing a table replaces it.
  const auto& table = acpi.tables[0].second;
  // The 36-byte ACPI header plus 20 bytes: version at 36, status at 38, image type at 39, image
  // address at 40 and the two screen offsets at 48 and 52.
  ASSERT_EQ(table.size(), 56u);
  EXPECT_EQ(std::string(table.begin(), table.begin() + 4), "BGRT");
  EXPECT_EQ(std::string(table.begin() + 10, table.begin() + 16), "VANTIR");
  EXPECT_EQ(table[38], 1);
  EXPECT_EQ(Sum(table), 0);
  uint64_t address = 0;
  std::memcpy(&address, &table[40], 8);
  EXPECT_EQ(address, reinterpret_cast<uintptr_t>(image));

  // Marked removed twice, as the power-on flow does: the status is 0 and the sum stays 0.
  MarkBootLogoRemoved();
  MarkBootLogoRemoved();
  // The fake appends an entry for each install, so a count of 1 also shows that no stale copy
  // stays behind.
  ASSERT_EQ(acpi.tables.size(), 1u);
  EXPECT_EQ(acpi.tables[0].second[38], 0);
  EXPECT_EQ(Sum(acpi.tables[0].second), 0);
}

TEST(BootLogoTable, NothingIsInstalledWithoutTheAcpiService) {
  fake::FakeFirmware firmware;
  uint8_t image[4] = {};
  InstallBootLogoTable(image, 0, 0, true);  // must not fault
  SUCCEED();
}

// Two images collected into one box; the capture is a bitmap of exactly that area.
TEST(BootLogoTable, TheCaptureIsABitmapOfTheCollectedArea) {
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics(firmware, {{800, 600}});
  gLogoAtTop = false;
  gLogoImageCount = 1;
  constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kRed = {0, 0, 255, 0}, kBlue = {255, 0, 0, 0};
  uint64_t w = 0, h = 0;
  auto first = graphics_test::SolidBmp(30, 20, kRed);
  auto second = graphics_test::SolidBmp(10, 10, kBlue);
  // The first image covers x 100 to 129 and y 100 to 119, the second x 140 to 149 and y 90 to 99.
  // The box around both starts at (100, 90) and is 50 wide and 30 high.
  DrawImage(first.data(), first.size(), PlacementUpperLeft, 100, 100, false, &w, &h);
  DrawImage(second.data(), second.size(), PlacementUpperLeft, 140, 90, false, &w, &h);
  gLogoImageCount = 0;

  // The capture comes back as a raw pool pointer that the caller has to free, as do the decoded
  // pixels below.
  auto file = platform::AdoptPool(CaptureLogoBitmap());
  ASSERT_NE(file, nullptr);
  void* pixels = nullptr;
  UINTN size = 0, width = 0, height = 0;
  ASSERT_EQ(DecodeBmpImage(file.get(), 0x400000, &pixels, &size, &height, &width), EFI_SUCCESS);
  auto owned = platform::AdoptPool(static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels));
  ASSERT_EQ(width, 50u);
  ASSERT_EQ(height, 30u);
  // The comparison takes in the gap between the images and the corners neither covers. It also
  // checks the row order, as the decoded rows must run from the top like the screen's.
  for (UINTN y = 0; y < height; ++y)
    for (UINTN x = 0; x < width; ++x)
      ASSERT_EQ(owned.get()[y * width + x], graphics.At(100 + x, 90 + y)) << x << "," << y;
}

}  // namespace
