// The logo screen: the boot logo, the setup-key prompt under it, and text drawn as an image.
#include "engine/post/PostLogo.h"

#include "engine/graphics/LogoScreenState.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostState.h"
#include "tests/engine/graphics/GraphicsTestImages.h"
#include "tests/engine/text/TextScreenFixture.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeGraphics.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kRed = {0, 0, 255, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kGrey = {0x98, 0x98, 0x98, 0};
constexpr uint32_t kWhite = 0x00FFFFFF;

bool Same(EFI_GRAPHICS_OUTPUT_BLT_PIXEL a, EFI_GRAPHICS_OUTPUT_BLT_PIXEL b) {
  return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red;
}

class PostLogoTest : public TextScreenTest {
 protected:
  void SetUp() override {
    TextScreenTest::SetUp();
    PostScreenState().graphicsOutput = graphics.protocol();
    gLogoShown = true;
    gLogoImageCount = 0;
  }
  void AddLogo() {
    volume.AddFile(BOOT_LOGO_FILE_GUID,
                   {fake::RawSection(graphics_test::SolidBmp(200, 100, kRed))});
  }
  void AskForPrompt(uint8_t value) {
    std::vector<uint8_t> setup(kSetupVariableSize, 0);
    setup[kSetupShowSetupPrompt] = value;
    firmware.SetVariable(kSetupVariableName, SETUP_VARIABLE_GUID, setup);
  }
  // Pixels of `colour` in the rows from `top` down.
  size_t CountBelow(uint32_t top, EFI_GRAPHICS_OUTPUT_BLT_PIXEL colour) const {
    size_t count = 0;
    for (uint32_t y = top; y < graphics.height(); ++y)
      for (uint32_t x = 0; x < graphics.width(); ++x) count += Same(graphics.At(x, y), colour);
    return count;
  }

  fake::FakeGraphics graphics{firmware, {{1024, 768}, {3840, 2160}}};
  fake::FakeFirmwareVolume volume{firmware};
};

TEST_F(PostLogoTest, TheLogoAndThePromptBelowItAreDrawn) {
  AddLogo();
  AskForPrompt(1);
  DrawPostLogo();
  auto logo = graphics.DrawnBox(kBlack);
  ASSERT_TRUE(logo.has_value());
  EXPECT_GT(CountBelow(0, kRed), 0u);
  // 49 characters of 8 x 19 pixels, 60 pixels above the bottom edge.
  EXPECT_EQ(CountBelow(600, kGrey), 49u * 8u * 19u);
  EXPECT_TRUE(Same(graphics.At(512, 768 - 60 - 10), kGrey));
  EXPECT_EQ(gLogoImageCount, 0);  // collecting ends with the screen
}

TEST_F(PostLogoTest, NoPromptWithoutTheSettingOrOnAnUhdScreen) {
  AddLogo();
  AskForPrompt(0);
  DrawPostLogo();
  EXPECT_EQ(CountBelow(0, kGrey), 0u);

  graphics.protocol()->SetMode(graphics.protocol(), 1);
  AskForPrompt(1);
  DrawPostLogo();
  EXPECT_EQ(CountBelow(0, kGrey), 0u);
}

TEST_F(PostLogoTest, TextAsImageDrawsNoMoreRowsThanItRendered) {
  font.textHeight = 10;
  POST_SCREEN_PROTOCOL& post = EnginePostScreen();
  ASSERT_EQ(post.DrawTextAsImage(u"abc", 0, 0, 0, kWhite, 0), EFI_SUCCESS);
  EXPECT_EQ(graphics.DrawnBox(kBlack),
            std::optional<fake::FakeGraphics::Box>(fake::FakeGraphics::Box{0, 0, 24, 10}));
  EXPECT_EQ(post.DrawTextAsImage(u"", 0, 0, 0, kWhite, 0), EFI_SUCCESS);
  gLogoShown = false;
  EXPECT_EQ(post.DrawTextAsImage(u"abc", 0, 0, 0, kWhite, 0), EFI_UNSUPPORTED);
}

}  // namespace
