#include <gtest/gtest.h>

#include <array>

#include "gui/widgets/FanCurveContainer.h"
#include "gui/widgets/FanTooltip.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

int gReleases = 0;
void CountRelease(uint64_t, int32_t* code, int32_t*) {
  if (*code == ITEM_EVENT_ACTIVATE) ++gReleases;
}

class FanCurves : public WidgetFixture {
 protected:
  FanCurves() {
    screenWidth_ = 640;
    screenHeight_ = 320;
  }
  void SetUp() override {
    WidgetFixture::SetUp();
    gReleases = 0;
    graph_ = Make<CFanCurveContainer>(0, 0, 495, 246);
    const int32_t xs[] = {0, 99, 148, 247, 474};
    const int32_t ys[] = {200, 150, 120, 80, 0};
    for (int i = 0; i < 5; ++i) points_.push_back(Make(xs[i], ys[i], 21, 21, content()));
    graph_->SetMode(FAN_PROFILE_MANUAL);
  }
  CElement* content() { return graph_->GetClientElement(); }
  CElement* P(int i) { return points_[static_cast<size_t>(i)]->GetElement(); }
  void Drag(int i, int32_t x, int32_t y) {
    CWidget* w = points_[static_cast<size_t>(i)];
    MovePointer(P(i)->GetX(), P(i)->GetY());
    P(i)->OnPointerDown(0, 0, 1, P(i));
    CApplication::Instance()
        .pointerListeners[static_cast<size_t>(w->dragTracker.CaptureSlot())]
        ->OnPointerMove(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0);
    Pass();
  }
  void Release(int i) {
    P(i)->OnPointerUp(0, 0, 1, P(i));
    Pass();
  }
  CFanCurveContainer* graph_ = nullptr;
  std::vector<CWidget*> points_;
};

TEST_F(FanCurves, GraphPixelsReadAsDegreesAndDuty) {
  EXPECT_EQ(TemperatureOfX(495), 100);
  EXPECT_EQ(TemperatureOfX(148), 30);
  EXPECT_EQ(XOfTemperature(35), 173);
  EXPECT_EQ(DutyOfY(0), 100);
  EXPECT_EQ(DutyOfY(246), 0);
  std::array<char16_t, 64> text{};
  const size_t n = FanTooltipText(30, 50, text);
  EXPECT_EQ(std::u16string_view(text.data(), n), u"Temperature: 30\u00B0C\nFan Power Duty: 50%");
}

// Temperatures keep 5 degrees from the neighbours and never pass the end points.
TEST_F(FanCurves, InnerPointsKeepTheirDistanceAlongX) {
  Drag(3, 150, 80);
  EXPECT_EQ(P(3)->GetX(), 173);  // point 2 ends at 34 degrees: 5 more than its 30
  Release(3);
  Drag(1, -20, 150);
  EXPECT_EQ(P(1)->GetX(), XOfTemperature(TemperatureOfX(0)));
  Release(1);
  Drag(3, 490, 80);
  EXPECT_EQ(P(3)->GetX(), XOfTemperature(TemperatureOfX(474)));
  Release(3);
}

// Duties never fall from left to right: the neighbours follow, but not past the hidden ends.
TEST_F(FanCurves, NeighboursFollowADutyChange) {
  Drag(2, 148, 60);  // above point 3 (y 80)
  EXPECT_EQ(P(2)->GetY(), 60);
  EXPECT_EQ(P(3)->GetY(), 60);
  EXPECT_EQ(P(4)->GetY(), 0);  // hidden: not moved
  Release(2);
  Drag(2, 148, 230);  // below point 1 and below the hidden point 0 (y 200)
  EXPECT_EQ(P(2)->GetY(), 200);
  EXPECT_EQ(P(1)->GetY(), 200);
  EXPECT_EQ(P(0)->GetY(), 200);
  Release(2);
}

TEST_F(FanCurves, ReleasesAreToldAndOnlyManualEdits) {
  Drag(1, 99, 140);
  Release(1);
  EXPECT_EQ(graph_->changed, 1);  // user data 0: no callback
  EXPECT_EQ(gReleases, 0);
  graph_->SetUserData(4);
  graph_->SetCallback(&CountRelease);
  Drag(1, 99, 130);
  Release(1);
  EXPECT_EQ(gReleases, 1);
  graph_->SavePoints();
  EXPECT_EQ(graph_->changed, 0);
  EXPECT_EQ(graph_->CurveSet().Curves[FAN_CURVE_MANUAL].D[1], 130u);
  Drag(1, 99, 100);
  graph_->RestorePoints();
  EXPECT_EQ(P(1)->GetY(), 130);
  Release(1);

  graph_->SetMode(FAN_PROFILE_TURBO);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(P(i)->GetVisible());
  EXPECT_EQ(graph_->Points().editable, 0);
}

// A point that leaves the graph is no longer one of its points.
TEST_F(FanCurves, ARemovedPointLeavesThePoints) {
  content()->RemoveChild(P(4));
  ASSERT_EQ(graph_->Points().Points().size(), 4u);
  uint32_t values[10] = {};
  graph_->GetPoints(values);
  EXPECT_EQ(values[3], 247u);
  Pass();  // paints with four points
}

TEST_F(FanCurves, TheManualCurveIsDrawnInRed) {
  Pass();
  // The segment from point 1 (99, 150) to point 2 (148, 120) passes about (124, 135).
  bool red = false;
  for (int32_t y = 125; y < 145 && !red; ++y)
    red = ScreenAt(124, y) == 0xFFFF0000u || canvas::RedOf(ScreenAt(124, y)) > 200;
  EXPECT_TRUE(red);
}

}  // namespace
}  // namespace gui::widgets::test
