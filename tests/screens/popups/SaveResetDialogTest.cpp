#include "screens/popups/SaveResetDialog.h"

#include <gtest/gtest.h>

#include "forms/parse/HiiFormSets.h"

#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "screens/launch/FrontEnd.h"
#include "screens/model/NodeTree.h"
#include "screens/popups/InstallPopups.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/NodeWidgets.h"
#include "screens/widgets/WidgetClasses.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/screens/launch/FrontEndOnBoardCache.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens {
namespace {

class SaveResetDialogTest : public test::FrontEndOnBoardCache {
 protected:
  SaveResetDialogTest() { firmware.system()->RuntimeServices->GetTime = FixedTime; }
  static EFI_STATUS EFIAPI FixedTime(EFI_TIME* time, EFI_TIME_CAPABILITIES*) {
    *time = EFI_TIME{2026, 12, 29, 10, 0, 0, 0, 0, 0, 0, 0};
    return EFI_SUCCESS;
  }
};

// The dialog's first frame: the band with Ok and Cancel painted on it.
TEST_F(SaveResetDialogTest, ItsButtonsArePainted) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
            EFI_SUCCESS);
  RegisterBuiltWidgetClasses();
  InstallPopups();
  InstallSessionScreens([] { return true; },
                        [] {
                          OpenSaveResetDialog();
                          return true;
                        });
  gui::CApplication::Instance().drainPackages = [] { gui::CApplication::Instance().quit = 1; };
  EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
  gui::CApplication::Instance().drainPackages = nullptr;
  InstallSessionScreens(nullptr, nullptr);
  // The session keeps its parse tables for a later entry; the test gives them back.
  forms::FreeParseTables();
  PageNode* root = SaveResetDialogRoot();
  ASSERT_NE(root, nullptr);
  int buttons = 0;
  ForEachNode(root, [&](PageNode* node) {
    if (node->layoutType != 1002) return;
    ++buttons;
    gui::CElement* element = NodeElement(node);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->GetVisible());
    EXPECT_EQ(element->GetY(), 594);
    EXPECT_EQ(element->GetWidth(), 130);
  });
  EXPECT_EQ(buttons, 2);
  // The band is the popups' grey; Ok stands out of it.
  const auto band = graphics.At(100, 400);
  EXPECT_EQ(band.Red, 0x2B);
  const auto ok = graphics.At(520, 600);
  EXPECT_NE(ok.Red, band.Red);
}

}  // namespace
}  // namespace screens
