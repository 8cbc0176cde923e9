#include <gtest/gtest.h>

#include "gui/widgets/DragTracker.h"
#include "gui/widgets/FlingScroller.h"
#include "tests/gui/widgets/WidgetFixture.h"

namespace gui::widgets::test {
namespace {

// Presses the widget, moves the pointer `moves` times by (dx, dy) every `ms`, and lets go.
struct Stroke {
  int moves;
  int32_t dx;
  int32_t dy;
  uint64_t ms;
};

class GestureFixture : public WidgetFixture {
 protected:
  GestureFixture() { screenWidth_ = 4000; }
  CWidget* Flinger(int32_t x) {
    CWidget* w = Make(x, 0, 50, 50);
    w->flingOn = 1;
    return w;
  }
  void Play(CWidget* w, CDragTracker& tracker, const Stroke& s, bool release = true) {
    MovePointer(w->GetElement()->GetAbsoluteX() + 5, 5);
    w->GetElement()->OnPointerDown(5, 5, 1, w->GetElement());
    int32_t x = static_cast<int32_t>(CApplication::Instance().pointerX);
    int32_t y = 5;
    for (int i = 0; i < s.moves; ++i) {
      AdvanceMs(s.ms);
      x += s.dx;
      y += s.dy;
      MovePointer(x, y);
      CApplication::Instance()
          .pointerListeners[static_cast<size_t>(tracker.CaptureSlot())]
          ->OnPointerMove(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0);
    }
    if (release) w->GetElement()->OnPointerUp(5, 5, 1, w->GetElement());
  }
};

TEST_F(GestureFixture, ReleaseSpeedNeedsFiveMovesAndATravelOfMoreThanTenPixels) {
  struct Case {
    Stroke stroke;
    double velocity;
  };
  const Case cases[] = {
      {{5, 70, 0, 100}, 700},  // 70 px every 100 ms
      {{4, 70, 0, 100}, 0},    // four moves only
      {{5, 2, 0, 100}, 0},     // within 10 px of the press
  };
  for (const Case& c : cases) {
    CWidget* w = Make(0, 0, 50, 50);
    w->dragOn = 1;
    Play(w, w->dragTracker, c.stroke);
    EXPECT_DOUBLE_EQ(w->GetDragTracker().ReleaseVelocityX(), c.velocity != 0 ? c.velocity : 0)
        << c.stroke.moves << " " << c.stroke.dx;
    container_->RemoveChild(w->GetElement());
  }
}

TEST_F(GestureFixture, MovesInOneMillisecondCountOneApartAndBoundsHold) {
  CWidget* w = Make(0, 0, 50, 50);
  w->dragOn = 1;
  w->dragTracker.maximumX = 100;
  Play(w, w->dragTracker, {5, 30, 0, 0}, false);  // all in the same tick
  EXPECT_EQ(w->GetElement()->GetX(), 100);        // pushed to 150, held at 100
  w->GetElement()->OnPointerUp(5, 5, 1, w->GetElement());
  EXPECT_DOUBLE_EQ(w->GetDragTracker().ReleaseVelocityX(), 30000);  // 30 px in 1 ms
}

// 700 px/s stops after 0.5 s, 175 px on; 2800 px/s after 2 s, 2800 px on.
TEST_F(GestureFixture, AFlingDeceleratesToRestAndSnapsToItsGrid) {
  struct Case {
    Stroke stroke;
    int32_t grid;
    int32_t startX;
    uint32_t duration;
    int32_t rest;
  };
  const Case cases[] = {
      {{5, 70, 0, 100}, 0, 0, 500, 350 + 175},
      {{5, 280, 0, 100}, 0, 0, 2000, 1400 + 2800},
      {{5, 70, 0, 100}, 100, 0, 500, 500},   // 525 to the nearest 100
      {{5, 70, 0, 100}, 100, 30, 500, 600},  // 555 likewise
  };
  for (const Case& c : cases) {
    CWidget* w = Flinger(c.startX);
    w->flingScroller.gridX = c.grid;
    Play(w, w->flingScroller.Tracker(), c.stroke);
    CFlingScroller& fling = w->flingScroller;
    EXPECT_EQ(fling.Animation().Record().duration, c.duration);
    EXPECT_EQ(fling.EndX(), c.rest);
    AdvanceMs(c.duration + 10);
    Pass();
    EXPECT_EQ(w->GetElement()->GetX(), c.rest);
    container_->RemoveChild(w->GetElement());
  }
}

}  // namespace
}  // namespace gui::widgets::test
