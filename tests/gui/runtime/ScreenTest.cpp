/*
 * Runs the shared screen object against a 64 by 48 fake display. A test fills the display with one
 * colour, has the object save, restore or blit, and reads pixels back from the fake. The object
 * outlives a test, so SetUp points it at the new fake before the test body runs.
 */
#include "gui/runtime/Screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/firmware/FakeGraphics.h"

namespace gui {
namespace {

using Pixel = fake::FakeGraphics::Pixel;
constexpr Pixel kBlue{255, 0, 0, 0};
constexpr Pixel kRed{0, 0, 255, 0};

bool Same(Pixel a, Pixel b) { return a.Blue == b.Blue && a.Green == b.Green && a.Red == b.Red; }

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_.graphicsOutput = graphics_.protocol();
    screen_.screenWidth = graphics_.width();
    screen_.screenHeight = graphics_.height();
  }
  fake::FakeFirmware firmware_;
  fake::FakeGraphics graphics_{firmware_, {{64, 48}}};
  CScreen& screen_ = CScreen::Instance();
};

TEST_F(Screen, ASavedScreenCanBeRestoredMoreThanOnce) {
  graphics_.Fill(kBlue);
  screen_.Save();
  graphics_.Fill(kRed);
  screen_.Restore();
  EXPECT_TRUE(Same(graphics_.At(63, 47), kBlue));
  graphics_.Fill(kRed);
  screen_.Restore();
  EXPECT_TRUE(Same(graphics_.At(0, 0), kBlue));
}

TEST_F(Screen, WithoutMemoryNothingIsSavedAndRestoreLeavesTheScreen) {
  graphics_.Fill(kBlue);
  firmware_.FailPoolAfter(0);
  screen_.Save();
  graphics_.Fill(kRed);
  screen_.Restore();
  EXPECT_TRUE(Same(graphics_.At(5, 5), kRed));
}

TEST_F(Screen, OnlyTheGivenRectanglesReachTheScreen) {
  graphics_.Fill(kBlue);
  std::vector<uint32_t> image(64 * 48, 0x00FF0000);  // red, blue first in memory
  // The far edges are cut down as well, 10.9 to 10 and 8.5 to 8. The empty rectangle must draw
  // nothing, or the drawn box would start at 0, 0.
  const canvas::Rect rects[] = {{2.7f, 3.2f, 10.9f, 8.5f}, {0, 0, 0, 0}};
  screen_.BlitRects(rects, image.data());
  // (2.7, 3.2) to (10.9, 8.5): x from 2, y from 3, 8 by 5 pixels.
  EXPECT_EQ(graphics_.DrawnBox(kBlue), (fake::FakeGraphics::Box{2, 3, 8, 5}));
}

}  // namespace
}  // namespace gui
