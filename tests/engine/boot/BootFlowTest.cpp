#include "engine/bootflow/BootFlowTable.h"

#include <gtest/gtest.h>

#include "driver/BootFlowTable.h"
#include "engine/bootflow/BootFlowImageProtocol.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostFlowState.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "tests/engine/graphics/GraphicsTestImages.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeGraphics.h"

namespace {

class BootFlowTest : public ::testing::Test {
 protected:
  BootFlowTest() {
    InstallBootFlowTable(BuildTimeBootFlowTable());
    gEnterSetupRequest = 0;
    gBootFlowRequest = 0;
    gHotKeyBootOption = UINT64_MAX;
    gPostPhase = POST_PHASE_HOT_KEY_WAIT;
  }
  void SetBootFlow(uint32_t value) { WriteBootFlowVariable(value); }
  void SetSetupByte(size_t offset, uint8_t value) {
    std::vector<uint8_t> setup(kSetupVariableSize, 0);
    setup[offset] = value;
    firmware.SetVariable(kSetupVariableName, SETUP_VARIABLE_GUID, setup);
  }
  fake::FakeFirmware firmware;
};

TEST_F(BootFlowTest, RowsAnswerWhetherToWaitBootOrOnlyShowSetup) {
  struct Case {
    uint32_t value;
    EFI_STATUS entry;
    EFI_STATUS afterBoot;
  };
  const Case cases[] = {
      {BOOT_FLOW_NORMAL, EFI_SUCCESS, EFI_UNSUPPORTED},
      {BOOT_FLOW_NO_SETUP, EFI_NOT_STARTED, EFI_NOT_STARTED},  // no wait; keep showing the message
      {BOOT_FLOW_OPEN_PAGE_1, EFI_UNSUPPORTED, EFI_NOT_STARTED},  // page rows never boot
      {0x1234, EFI_SUCCESS, EFI_SUCCESS},                         // a value without a row
  };
  for (const auto& c : cases) {
    SetBootFlow(c.value);
    EXPECT_EQ(RunBootFlowEntry(), c.entry) << c.value;
    EXPECT_EQ(RunBootFlowBoot(), c.afterBoot) << c.value;
  }
}

TEST_F(BootFlowTest, TpmBootFlowStandsInOnlyWhenNonzero) {
  SetBootFlow(BOOT_FLOW_NO_SETUP);
  firmware.SetVariable(TPM_BOOT_FLOW_VARIABLE_NAME, TPM_BOOT_FLOW_VARIABLE_GUID, {0, 0, 0, 0});
  EXPECT_EQ(EffectiveBootFlowValue(), BOOT_FLOW_NO_SETUP);
  firmware.SetVariable(TPM_BOOT_FLOW_VARIABLE_NAME, TPM_BOOT_FLOW_VARIABLE_GUID, {6, 0, 0, 0});
  EXPECT_EQ(EffectiveBootFlowValue(), BOOT_FLOW_BOOT_MENU);
}

TEST_F(BootFlowTest, BootMenuOpensSetupInItsPhaseUnlessSwitchedOff) {
  SetBootFlow(BOOT_FLOW_BOOT_MENU);
  EXPECT_EQ(RunBootFlowEntry(), EFI_NOT_FOUND);  // no Setup variable: its error
  EXPECT_EQ(gEnterSetupRequest, 0);
  SetSetupByte(kSetupBootMenuDisabled, 1);
  EXPECT_EQ(RunBootFlowEntry(), EFI_SUCCESS);
  EXPECT_EQ(gEnterSetupRequest, 0);
  SetSetupByte(kSetupBootMenuDisabled, 0);
  EXPECT_EQ(RunBootFlowEntry(), EFI_SUCCESS);
  EXPECT_EQ(gEnterSetupRequest, 1);
  EXPECT_EQ(gPostPhase, POST_PHASE_BOOT_MENU);
}

TEST_F(BootFlowTest, HotKeyBootWithoutAKeyIsNotFoundAndBootOnceSetsItsRequest) {
  SetBootFlow(BOOT_FLOW_HOT_KEY_BOOT);
  EXPECT_EQ(RunBootFlowEntry(), EFI_NOT_FOUND);
  SetBootFlow(BOOT_FLOW_BOOT_ONCE);
  EXPECT_EQ(RunBootFlowEntry(), EFI_NOT_STARTED);
  EXPECT_EQ(gBootFlowRequest, static_cast<uint32_t>(BOOT_FLOW_BOOT_ONCE));
}

TEST_F(BootFlowTest, FirmwareUiPageMissingFromThePageTableOpensNothing) {
  SetBootFlow(BOOT_FLOW_FIRMWARE_UI);
  EXPECT_EQ(RunBootFlowEntry(), EFI_SUCCESS);
  EXPECT_EQ(gEnterSetupRequest, 0);
}

// The platform's image source of BootFlow 0xB.
struct FakeImageSource {
  BOOT_FLOW_IMAGE_PROTOCOL protocol{Done, GetImage};
  std::vector<uint8_t> image;
  EFI_STATUS given = EFI_SUCCESS;
  int doneCalls = 0;
  static FakeImageSource& Of(BOOT_FLOW_IMAGE_PROTOCOL* self) {
    return *reinterpret_cast<FakeImageSource*>(self);
  }
  static EFI_STATUS EFIAPI Done(BOOT_FLOW_IMAGE_PROTOCOL* self) {
    ++Of(self).doneCalls;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetImage(BOOT_FLOW_IMAGE_PROTOCOL* self, UINTN* x, UINTN* y,
                                    const void** image, UINTN* size) {
    *x = 10;
    *y = 20;
    *image = Of(self).image.data();
    *size = Of(self).image.size();
    return Of(self).given;
  }
};
static_assert(offsetof(FakeImageSource, protocol) == 0);

TEST_F(BootFlowTest, ShowImageDrawsTheSourcesBitmapWhereItSaysAndAlwaysHandsItBack) {
  fake::FakeGraphics graphics{firmware, {{640, 480}}};
  SetBootFlow(BOOT_FLOW_SHOW_IMAGE);
  EXPECT_EQ(RunBootFlowEntry(), EFI_NOT_FOUND);  // no source

  FakeImageSource source;
  EFI_HANDLE handle = nullptr;
  firmware.Install(&handle, BOOT_FLOW_IMAGE_PROTOCOL_GUID, &source.protocol);
  source.image = graphics_test::SolidBmp(4, 3, {0, 0, 255, 0});
  source.image[0] = 'X';  // not a bitmap: nothing is drawn
  EXPECT_EQ(RunBootFlowEntry(), EFI_SUCCESS);
  EXPECT_FALSE(graphics.DrawnBox({}).has_value());
  source.given = EFI_NOT_READY;
  EXPECT_EQ(RunBootFlowEntry(), EFI_NOT_READY);
  EXPECT_EQ(source.doneCalls, 2);

  source.given = EFI_SUCCESS;
  source.image[0] = 'B';
  EXPECT_EQ(RunBootFlowEntry(), EFI_SUCCESS);
  EXPECT_EQ(graphics.DrawnBox({}), (fake::FakeGraphics::Box{10, 20, 4, 3}));
  EXPECT_EQ(source.doneCalls, 3);
}

}  // namespace
