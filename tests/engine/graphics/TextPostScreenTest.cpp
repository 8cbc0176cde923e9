// The text POST screen below the small logo, and the graphics screen saved and brought back
// around it.
#include "engine/graphics/TextPostScreen.h"

#include <gtest/gtest.h>

#include "engine/graphics/GraphicsScreen.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/post/PostScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/text/PostMessageArea.h"
#include "engine/text/TextScreen.h"
#include "tests/engine/graphics/GraphicsTestImages.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/firmware/FakeTextConsole.h"

namespace {

constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kRed = {0, 0, 255, 0};
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kBlack = {};

class TextPostScreen : public testing::Test {
 protected:
  void SetUp() override {
    console.protocol()->SetMode(console.protocol(), 1);
    TextRows() = 31;
    TextColumns() = 100;
    PostArea() = POST_MESSAGE_AREA{};
    gPostPhase = 3;
    gLogoShown = false;
    gLogoImageCount = 0;
    ASSERT_EQ(AllocateScreenBuffers(nullptr), EFI_SUCCESS);
  }
  void TearDown() override {
    TextRows() = kDefaultTextRows;
    TextColumns() = kDefaultTextColumns;
    PostArea() = POST_MESSAGE_AREA{};
    gPostPhase = 0;
  }
  void AddSmallLogo(uint32_t width, uint32_t height) {
    volume.AddFile(SMALL_LOGO_FILE_GUID,
                   {fake::RawSection(graphics_test::SolidBmp(width, height, kRed))});
  }

  fake::FakeFirmware firmware;
  fake::FakeTextConsole console{firmware, {{80, 25}, {100, 31}}};
  fake::FakeGraphics graphics{firmware, {{1024, 768}, {800, 600}}};
  fake::FakeFirmwareVolume volume{firmware};
};

using Box = fake::FakeGraphics::Box;

// The text area of 100 x 31 cells of 8 x 19 pixels starts at (112, 89) on 1024 x 768.
TEST_F(TextPostScreen, MessagesStartBelowTheRowsTheSmallLogoCovers) {
  struct Case {
    uint32_t logoHeight;
    uint64_t firstRow;
  };
  // The machine's console clears the graphics screen with its text: the logo must outlast that.
  console.onClear = [this] { graphics.Fill(kBlack); };
  for (Case c : {Case{19, 1}, Case{20, 2}}) {
    graphics.Fill(kBlack);
    PostArea() = POST_MESSAGE_AREA{};
    fake::FakeFirmwareVolume logoVolume(firmware);
    logoVolume.AddFile(SMALL_LOGO_FILE_GUID,
                       {fake::RawSection(graphics_test::SolidBmp(30, c.logoHeight, kRed))});
    SetUpTextPostScreen();
    EXPECT_EQ(graphics.DrawnBox(kBlack), (Box{112, 89, 30, c.logoHeight}));
    EXPECT_EQ(PostArea().top, c.firstRow);
    EXPECT_TRUE(PostArea().shown);
    EXPECT_EQ(gPostPhase, 1u);
  }
}

TEST_F(TextPostScreen, WithoutASmallLogoMessagesStartAtTheTop) {
  SetUpTextPostScreen();
  EXPECT_EQ(graphics.DrawnBox(kBlack), std::nullopt);
  EXPECT_EQ(PostArea().top, 0u);
  EXPECT_TRUE(PostArea().shown);
}

// Once the boot menu or the boot has begun, the screen is only made text.
TEST_F(TextPostScreen, LaterPhasesGetNoLogoAndKeepTheirPhase) {
  AddSmallLogo(30, 19);
  gPostPhase = 7;
  SetUpTextPostScreen();
  EXPECT_EQ(graphics.DrawnBox(kBlack), std::nullopt);
  EXPECT_FALSE(PostArea().shown);
  EXPECT_EQ(gPostPhase, 7u);
}

TEST_F(TextPostScreen, ASavedLogoScreenComesBackInItsMode) {
  gLogoShown = true;
  FillGraphicsRect(10, 10, 5, 5, kRed);
  uint64_t width = 0, height = 0;
  auto saved = SaveGraphicsScreen(&width, &height);
  ASSERT_NE(saved, nullptr);
  graphics.protocol()->SetMode(graphics.protocol(), 1);
  RestoreGraphicsScreen(std::move(saved), width, height);
  EXPECT_EQ(graphics.width(), 1024u);
  EXPECT_EQ(graphics.DrawnBox(kBlack), (Box{10, 10, 5, 5}));
  EXPECT_FALSE(PostArea().shown);  // the logo is still up: no text screen
}

TEST_F(TextPostScreen, WithTheLogoGoneTheTextScreenIsSetUpAgain) {
  AddSmallLogo(30, 19);
  RestoreGraphicsScreen(nullptr, 0, 0);
  EXPECT_EQ(graphics.DrawnBox(kBlack), (Box{112, 89, 30, 19}));
  EXPECT_TRUE(PostArea().shown);
  uint64_t width = 0, height = 0;
  EXPECT_EQ(SaveGraphicsScreen(&width, &height), nullptr);  // only while the logo is shown
}

}  // namespace
