#include <gtest/gtest.h>

#include "gui/runtime/Screen.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

using FramePixel = fake::FakeGraphics::Pixel;
constexpr FramePixel kGrey{7, 7, 7, 0};

class Display : public ElementFixture {
 protected:
  void SetUp() override {
    ElementFixture::SetUp();
    CScreen& screen = CScreen::Instance();
    screen.graphicsOutput = graphics_.protocol();
    screen.screenWidth = graphics_.width();
    screen.screenHeight = graphics_.height();
  }
  void TearDown() override {
    CScreen::Instance().graphicsOutput = nullptr;
    ElementFixture::TearDown();
  }
  // The main loop's pass as the application runs it: its layout, then its paint event.
  void LoopPass() {
    CApplication& app = CApplication::Instance();
    if (app.layoutPending != 0) {
      app.layoutPending = 0;
      app.DispatchEvent(APP_EVENT_LAYOUT);
    }
    if (app.paintPending != 0) {
      app.paintPending = 0;
      app.DispatchEvent(APP_EVENT_PAINT);
    }
  }

  fake::FakeGraphics graphics_{firmware_, {{100, 80}}};
};

TEST_F(Display, OnlyTheChangedRectanglesReachTheFrameBuffer) {
  CElement* box = Box(root_, 10, 10, 20, 20, 0xFFFF0000);
  LoopPass();
  const auto first = graphics_.DrawnBox({0, 0, 0, 0});
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, (fake::FakeGraphics::Box{10, 10, 20, 20}));
  EXPECT_EQ(graphics_.At(15, 15).Red, 255);

  graphics_.Fill(kGrey);
  LoopPass();  // idle: nothing is copied
  EXPECT_FALSE(graphics_.DrawnBox(kGrey).has_value());

  box->SetY(50);  // the old and the new place, nothing else
  LoopPass();
  EXPECT_EQ(graphics_.At(15, 15).Red, 0);  // cleared where the box was
  EXPECT_EQ(graphics_.At(15, 55).Red, 255);
  EXPECT_EQ(graphics_.At(50, 40).Blue, 7);  // untouched between the two
  EXPECT_EQ(*graphics_.DrawnBox(kGrey), (fake::FakeGraphics::Box{10, 10, 20, 60}));
}

TEST_F(Display, HiddenAndRemovedElementsLeaveTheScreen) {
  CElement* hidden = Box(root_, 0, 0, 10, 10, 0xFFFF0000);
  CElement* removed = Box(root_, 20, 0, 10, 10, 0xFFFF0000);
  LoopPass();
  ASSERT_EQ(graphics_.At(5, 5).Red, 255);
  hidden->SetVisible(false);
  root_->RemoveChild(removed);
  LoopPass();
  EXPECT_EQ(graphics_.At(5, 5).Red, 0);
  EXPECT_EQ(graphics_.At(25, 5).Red, 0);
}

TEST_F(Display, ALayeredElementShowsItsSubtreeAndIsRebuiltWhenAChildChanges) {
  CElement* group = Box(root_, 0, 0, 40, 40, 0);
  group->SetLayered(true);
  CElement* child = Box(group, 10, 10, 10, 10, 0xFF00FF00);
  LoopPass();
  EXPECT_TRUE(group->LayerValid());
  EXPECT_EQ(ScreenAt(15, 15), 0xFF00FF00u);
  child->SetBackgroundColor(0xFF0000FF);
  LoopPass();
  EXPECT_EQ(ScreenAt(15, 15), 0xFF0000FFu);
}

TEST_F(Display, ADestroyedRootStopsThePasses) {
  auto* other = new CElement;
  other->SetWidth(10);
  other->SetHeight(10);
  ASSERT_TRUE(CDisplay::Instance().Start(other));
  other->Release();
  EXPECT_EQ(CDisplay::Instance().Root(), nullptr);
  LoopPass();  // nothing to draw, nothing to crash on
  ASSERT_TRUE(CDisplay::Instance().Start(root_));
  size_t rows = 0;
  for (const auto& row : CApplication::Instance().handlers) rows += row.handler != nullptr;
  EXPECT_EQ(rows, 2u);  // started three times, registered once
}

}  // namespace
}  // namespace gui::test
