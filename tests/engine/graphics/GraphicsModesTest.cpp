// Mode choice: nearest to a size, and the monitor's native size from its EDID.
#include "engine/graphics/GraphicsModes.h"

#include <gtest/gtest.h>

#include "engine/graphics/QuietBootSetting.h"
#include "tests/firmware/FakeGraphics.h"

namespace {

using Modes = std::vector<std::pair<uint32_t, uint32_t>>;

struct NearestCase {
  Modes modes;
  // A mode number, which is the index into modes.
  uint32_t expected;
};

class NearestMode : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestMode, SetsTheModeClosestTo1024x768) {
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics(firmware, GetParam().modes);
  EXPECT_EQ(SetGraphicsModeNearest(1024, 768), EFI_SUCCESS);
  EXPECT_EQ(graphics.mode(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, NearestMode,
                         testing::Values(NearestCase{{{800, 600}, {1024, 768}, {1280, 1024}}, 1},
                                         // Both 24 away: the higher mode number wins.
                                         NearestCase{{{1000, 768}, {1048, 768}}, 1},
                                         NearestCase{{{1048, 768}, {1000, 768}}, 1}));

// Mode 1 would fit exactly but cannot be read. Of the others, 640x480 is off by 384 and 288, and
// 1920x1080 by 896 and 312, so mode 0 is nearer.
TEST(NearestMode, SkipsModesThatCannotBeRead) {
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics(firmware, {{640, 480}, {1024, 768}, {1920, 1080}});
  graphics.unreadableModes = {1};
  SetGraphicsModeNearest(1024, 768);
  EXPECT_EQ(graphics.mode(), 0u);
}

// An EDID 1.x block whose first detailed timing is the native one.
std::vector<uint8_t> Edid(uint32_t width, uint32_t height) {
  std::vector<uint8_t> edid(128);
  // Bit 1 of the feature byte marks the first detailed timing, which starts at byte 54, as the
  // preferred one.
  edid[24] = 0x02;
  // Each size is split into a low byte and four upper bits, kept in the high half of another byte.
  // 2560 is 0xA00, giving 0x00 and 0xA0; 1440 is 0x5A0, giving 0xA0 and 0x50. Sizes above 4095 do
  // not fit.
  edid[56] = width & 0xFF;
  edid[58] = static_cast<uint8_t>((width >> 8) << 4);
  edid[59] = height & 0xFF;
  edid[61] = static_cast<uint8_t>((height >> 8) << 4);
  return edid;
}

// Cut to 60 bytes, the block still has the whole width and the low byte of the height, but not
// byte 61 with the height's upper bits.
std::vector<uint8_t> ShortEdid(uint32_t width, uint32_t height, size_t size) {
  auto edid = Edid(width, height);
  edid.resize(size);
  return edid;
}

// Writes the whole setup variable, zero except for the quiet boot byte. It has to run before the
// mode choice that depends on it.
void SetQuietBoot(fake::FakeFirmware& firmware, uint8_t value) {
  std::vector<uint8_t> data(kVedaSetupSize);
  data[kQuietBootOffset] = value;
  firmware.SetVariable(kVedaSetupName, VEDA_SETUP_GUID, data);
}

struct EdidCase {
  const char* what;
  Modes modes;
  // No value means that no EDID is set on the display at all, while an empty vector is an EDID of
  // zero bytes.
  std::optional<std::vector<uint8_t>> edid;
  std::pair<uint32_t, uint32_t> expected;
};

class EdidMode : public testing::TestWithParam<EdidCase> {};

TEST_P(EdidMode, PicksTheNativeSizeItsRatioOr1024x768) {
  fake::FakeFirmware firmware;
  SetQuietBoot(firmware, kQuietBootLogoAtTop);
  fake::FakeGraphics graphics(firmware, GetParam().modes);
  if (GetParam().edid) graphics.SetEdid(*GetParam().edid);
  SetGraphicsModeFromEdid();
  EXPECT_EQ(std::make_pair(graphics.width(), graphics.height()), GetParam().expected)
      << GetParam().what;
}

// In the same-ratio case the native 2560x1440 is not offered, but 1920x1080 has its shape: 2560 *
// 1080 = 1920 * 1440. The fallback cases list 1024x768 last, so taking the first mode would fail
// them.
INSTANTIATE_TEST_SUITE_P(
    Monitors, EdidMode,
    testing::Values(
        EdidCase{
            "native", {{1024, 768}, {2560, 1440}, {1920, 1080}}, Edid(2560, 1440), {2560, 1440}},
        EdidCase{"same ratio", {{1024, 768}, {1920, 1080}}, Edid(2560, 1440), {1920, 1080}},
        EdidCase{"no EDID", {{1920, 1080}, {1024, 768}}, std::nullopt, {1024, 768}},
        // Too short to hold the timing: no native size, as if there were none.
        EdidCase{"short EDID",
                 {{1920, 1080}, {2560, 1440}, {1024, 768}},
                 ShortEdid(2560, 1440, 60),
                 {1024, 768}},
        EdidCase{"empty EDID", {{1920, 1080}, {1024, 768}}, std::vector<uint8_t>{}, {1024, 768}}));

// The native size is both known and offered here, so only the quiet boot value can be what holds
// the mode change back.
TEST(EdidMode, LeavesTheModeAloneUnlessTheBoardAsksForTheNativeSize) {
  fake::FakeFirmware firmware;
  SetQuietBoot(firmware, 1);
  fake::FakeGraphics graphics(firmware, {{1920, 1080}, {2560, 1440}});
  graphics.SetEdid(Edid(2560, 1440));
  SetGraphicsModeFromEdid();
  EXPECT_EQ(graphics.setModeCalls, 0u);
}

}  // namespace
