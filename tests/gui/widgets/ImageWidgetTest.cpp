#include <gtest/gtest.h>

#include "gui/widgets/AnimatedImage.h"
#include "gui/widgets/Divider.h"
#include "gui/widgets/FadeImage.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

using ImageWidgets = WidgetFixture;

constexpr uint32_t kRed = 0xFFFF0000;

// A divider on its own element under the container.
CElement* Line(CElement* parent, int32_t w, int32_t h, int32_t style, int32_t orientation) {
  auto* e = new CElement(parent);
  e->SetWidth(w);
  e->SetHeight(h);
  e->SetNeedsSurface(true);
  e->SetForegroundColor(kRed);
  auto* divider = new CDivider;
  divider->style = style;
  divider->orientation = orientation;
  e->SetController(divider);
  divider->Release();
  e->MarkDirty();
  return e;
}

TEST_F(ImageWidgets, DividersDrawHairlinesAndBars) {
  Line(container_, 100, 3, DIVIDER_HAIRLINE, DIVIDER_HORIZONTAL);
  Pass();
  EXPECT_EQ(ScreenAt(50, 2), kRed);
  EXPECT_EQ(ScreenAt(50, 1), 0u);
  container_->RemoveChild(container_->GetLastChild());

  Line(container_, 4, 50, DIVIDER_BAR, DIVIDER_VERTICAL);
  Pass();
  for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(ScreenAt(x, 25), kRed) << x;
  EXPECT_EQ(ScreenAt(4, 25), 0u);
  container_->RemoveChild(container_->GetLastChild());

  for (int32_t style : {2, 3}) {
    Line(container_, 50, 10, style, DIVIDER_HORIZONTAL);
    Pass();
    EXPECT_EQ(ScreenAt(25, 5), 0u) << style;
    container_->RemoveChild(container_->GetLastChild());
  }
}

// The middle glow is brightest at the centre and gone at both ends.
TEST_F(ImageWidgets, TheMiddleGlowFadesToBothEnds) {
  Line(container_, 200, 2, DIVIDER_GLOW_FROM_MIDDLE, DIVIDER_HORIZONTAL);
  Pass();
  const uint32_t middle = canvas::AlphaOf(ScreenAt(100, 1));
  EXPECT_GT(middle, 240u);
  EXPECT_LT(canvas::AlphaOf(ScreenAt(50, 1)), middle);
  EXPECT_LT(canvas::AlphaOf(ScreenAt(1, 1)), 10u);
  EXPECT_LT(canvas::AlphaOf(ScreenAt(198, 1)), 10u);
}

uint64_t gLastTick = 0;
void RecordTick(uint64_t tick) { gLastTick = tick; }

// Without ids the six frames count down from 1844; each cycle is one tick and turns by 24°.
TEST_F(ImageWidgets, TheAnimatedImageStepsThroughItsFramesAndTurns) {
  auto* image = Make<CAnimatedImage>(0, 0, 20, 20);
  image->frameCallback = &RecordTick;
  std::vector<uint16_t> seen;
  image->SetRunning(true);
  for (int i = 0; i < 7; ++i) {
    seen.push_back(image->PictureId());
    AdvanceMs(51);
    Pass();
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{1844, 1843, 1842, 1841, 1840, 1839, 1844}));
  EXPECT_EQ(gLastTick, 7u);
  EXPECT_EQ(image->angle, 7 * 24 % 360);
  image->SetSpeedMode(1);
  image->SetSpeedMode(4);  // keeps the ten frames, ticks every 500 ms
  EXPECT_EQ(image->tenFrames, 1u);
  EXPECT_EQ(image->FrameAnimation().Record().duration, 500u);
  image->SetRunning(false);
  EXPECT_EQ(image->angle, 0);
  image->fixedImageId = 77;
  EXPECT_EQ(image->PictureId(), 77);
  // The fixed picture is what gets drawn, over the whole element.
  auto& loads = FakeImages::Instance().loads;
  loads.clear();
  image->GetElement()->MarkDirty();
  Pass();
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.back().id, 77);
}

class FadeImages : public WidgetFixture {
 protected:
  CFadeImage* MakeFade() {
    auto* fade = Make<CFadeImage>(0, 0, 80, 40);
    AttributeList list;
    list.U16(ATTR_IMAGE_ID, 5);
    fade->ApplyAttributes(list.Head());
    return fade;
  }
};

TEST_F(FadeImages, TheNewPictureSlidesInAsTheOldOneFades) {
  CFadeImage* fade = MakeFade();
  EXPECT_FALSE(fade->GetElement()->GetImageVisible());
  EXPECT_TRUE(fade->NewView()->GetImageVisible());
  EXPECT_FALSE(fade->OldView()->GetImageVisible());
  fade->SetImageId(6);
  EXPECT_EQ(fade->NewView()->GetImage(), FakeImages::Instance().BitmapFor(6));
  EXPECT_EQ(fade->OldView()->GetImage(), FakeImages::Instance().BitmapFor(5));
  fade->StartTransition();
  AdvanceMs(200);
  Pass();
  EXPECT_EQ(fade->NewView()->GetX(), 40);
  EXPECT_NEAR(fade->OldView()->GetAlpha(), 128, 1);
  // A second start first finishes the first: the view is back home before it slides again.
  fade->StartTransition();
  AdvanceMs(1);
  Pass();
  EXPECT_GE(fade->NewView()->GetX(), 79);
  AdvanceMs(400);
  Pass();
  EXPECT_EQ(fade->NewView()->GetX(), 0);
  EXPECT_EQ(fade->OldView()->GetAlpha(), 0);
  EXPECT_FALSE(fade->Running());
}

TEST_F(FadeImages, ZoomGrowsTheNewPictureAndClicksReachTheOwner) {
  CFadeImage* fade = MakeFade();
  fade->zoom = 1;
  fade->StartTransition();
  AdvanceMs(200);
  Pass();
  EXPECT_EQ(fade->NewView()->GetWidth(), 40);
  EXPECT_EQ(fade->OldView()->GetAlpha(), 0);
  AdvanceMs(300);
  Pass();
  EXPECT_EQ(fade->NewView()->GetWidth(), 80);

  static int clicks = 0;
  fade->SetUserData(3);
  fade->SetCallback([](uint64_t, int32_t* code, int32_t*) {
    if (*code == ITEM_EVENT_ACTIVATE) ++clicks;
  });
  fade->OnClick(1, 1, 1, fade->GetElement());
  fade->SetState(WIDGET_STATE_DISABLED);
  fade->OnClick(1, 1, 1, fade->GetElement());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace gui::widgets::test
