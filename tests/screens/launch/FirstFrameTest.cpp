#include <gtest/gtest.h>

#include "forms/parse/HiiFormSets.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "screens/launch/FrontEnd.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/WidgetClasses.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens {
namespace {

using namespace gui::widgets;

constexpr uint32_t kKey = 0x4242;
constexpr LayoutRow kRows[] = {{nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, 0, 1, kKey}};
constexpr LayoutAttributeRow kStyle[] = {
    AttrInt(kKey, ATTR_X, 0),
    AttrInt(kKey, ATTR_Y, 0),
    AttrInt(kKey, ATTR_WIDTH, 1024),
    AttrInt(kKey, ATTR_HEIGHT, 768),
    AttrColor(kKey, ATTR_BACKGROUND_COLOR, 0xFF336699),
    AttrEnd(kKey),
    kAttributeTableEnd,
};

class FirstFrameTest : public forms::test::BoardCache {
 protected:
  fake::FakeGraphics graphics{firmware, {{1024, 768}}};
  test::RestingPointer pointer;
};

// The session's first screen reaches the frame buffer in the main loop's first pass.
TEST_F(FirstFrameTest, TheFirstScreenIsPainted) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
            EFI_SUCCESS);
  RegisterBuiltWidgetClasses();
  static PageNode* screen = nullptr;
  InstallSessionScreens([] { return true; },
                        [] {
                          screen = BuildScreen({kRows, kStyle, nullptr});
                          ShowPage(screen, nullptr);
                          return true;
                        });
  gui::CApplication::Instance().drainPackages = [] { gui::CApplication::Instance().quit = 1; };
  EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
  gui::CApplication::Instance().drainPackages = nullptr;
  InstallSessionScreens(nullptr, nullptr);
  // The session keeps its parse tables for a later entry; the test gives them back, and its
  // screen.
  forms::FreeParseTables();
  Navigation() = {};
  FreePageTree(screen);
  const auto pixel = graphics.At(100, 100);
  EXPECT_EQ(pixel.Blue, 0x99);
  EXPECT_EQ(pixel.Green, 0x66);
  EXPECT_EQ(pixel.Red, 0x33);
}

}  // namespace
}  // namespace screens
