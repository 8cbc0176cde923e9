#include <gtest/gtest.h>

#include "gui/runtime/Application.h"
#include "screens/navigation/PageNavigation.h"
#include "tests/firmware/FakeFirmware.h"

namespace screens {
namespace {

class PageSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::CApplication::Instance().Reset();
    gui::gPageSwitchPending = 0;
    page_.item = &item_;
  }
  void TearDown() override {
    Navigation() = {};
    gui::gPageSwitchPending = 0;
    gui::CApplication::Instance().Reset();
  }
  fake::FakeFirmware firmware_;
  PageItem item_;
  PageNode page_;
};

// A switch asked for while an event is handled waits for the main loop's pass; inside a modal
// loop, which switches no pages, it happens at once.
TEST_F(PageSwitchTest, ARequestedSwitchWaitsForTheMainLoopUnlessAModalLoopRuns) {
  gui::CApplication& app = gui::CApplication::Instance();
  RequestPageSwitch(&page_, nullptr);
  EXPECT_EQ(Navigation().shownPage, nullptr);
  EXPECT_EQ(gui::gPageSwitchPending, 1);
  ASSERT_TRUE(app.showDeferredPage);
  app.showDeferredPage();
  EXPECT_EQ(Navigation().shownPage, &page_);
  EXPECT_EQ(Navigation().deferredPage, nullptr);

  Navigation() = {};
  gui::gPageSwitchPending = 0;
  app.modalDepth = 1;
  RequestPageSwitch(&page_, nullptr);
  EXPECT_EQ(Navigation().shownPage, &page_);
  EXPECT_EQ(gui::gPageSwitchPending, 0);
}

}  // namespace
}  // namespace screens
