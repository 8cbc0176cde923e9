#include "screens/launch/FrontEnd.h"

#include <gtest/gtest.h>

#include "gui/elements/Label.h"
#include "gui/elements/MainWindow.h"
#include "gui/elements/Tooltip.h"
#include "screens/model/DesignScale.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens {
namespace {

TEST(FrontEndLaunch, TakesTheFirstModeThatIs1024Wide) {
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics(firmware, {{800, 600}, {1024, 600}, {1024, 768}});
  EXPECT_EQ(SetGopMode1024(graphics.protocol()), EFI_SUCCESS);
  EXPECT_EQ(graphics.mode(), 1u);
  EXPECT_EQ(graphics.height(), 600u);
}

TEST(FrontEndLaunch, WithoutA1024WideModeTheModeStays) {
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics(firmware, {{1920, 1080}, {800, 600}});
  EXPECT_TRUE(EFI_ERROR(SetGopMode1024(graphics.protocol())));
  EXPECT_EQ(graphics.mode(), 0u);
}

// Nothing is built without a pointer device, but the screen's size and scale are known.
TEST(FrontEndLaunch, NoPointerDeviceMeansNoFrontEnd) {
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics(firmware, {{1920, 1080}});
  EXPECT_EQ(RunFrontEnd(), EFI_NOT_FOUND);
  EXPECT_EQ(Geometry().width, 1920u);
  EXPECT_FLOAT_EQ(Geometry().horizontal, 1.875f);
  EXPECT_FLOAT_EQ(Geometry().vertical, 1.40625f);
  EXPECT_EQ(FrontEndPointerDevice(), nullptr);
}

// A screen of the given size and a pointer that never moves: enough for the front end to start.
struct LaunchMachine {
  explicit LaunchMachine(std::vector<std::pair<uint32_t, uint32_t>> modes)
      : graphics(firmware, std::move(modes)) {
    EFI_HANDLE handle = nullptr;
    installed = firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol);
  }
  fake::FakeFirmware firmware;
  fake::FakeGraphics graphics;
  test::RestingPointer pointer;
  EFI_STATUS installed = EFI_NOT_STARTED;
};

// The tooltip is built with the tree, so its text size must already see the screen's scale:
// 12 design pixels on a 1080-line screen are 16 (12 × 1080 / 768, truncated).
TEST(FrontEndLaunch, TheTooltipTextIsScaledToTheScreen) {
  LaunchMachine machine({{1920, 1080}});
  ASSERT_EQ(machine.installed, EFI_SUCCESS);
  RunFrontEnd();
  const auto* tooltip = static_cast<const gui::CTooltip*>(gui::CMainWindow::Instance().tooltip);
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(tooltip->Label()->fontSize, 16);
}

TEST(FrontEndLaunch, NoGraphicsMeansNoFrontEnd) {
  fake::FakeFirmware firmware;
  EXPECT_EQ(RunFrontEnd(), EFI_NOT_FOUND);
}

}  // namespace
}  // namespace screens

namespace screens {
namespace {

// Without forms to parse no screen can be built: the front end comes down again at once
// instead of running a main loop that nothing could leave.
TEST(FrontEndLaunch, ASessionThatCannotOpenEndsTheFrontEnd) {
  LaunchMachine machine({{1024, 768}});
  test::RestingPointer& pointer = machine.pointer;
  ASSERT_EQ(machine.installed, EFI_SUCCESS);
  EXPECT_TRUE(EFI_ERROR(RunFrontEnd()));
  EXPECT_EQ(pointer.stops, 1);
  EXPECT_EQ(FrontEndPointerDevice(), nullptr);
}

}  // namespace
}  // namespace screens
