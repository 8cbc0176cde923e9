/*
 * Drives a scroll view by direct calls and checks its thumb, its scroll bounds and what it passes
 * on to the controller of the frame around it. Bounds are viewport size minus content size, so
 * they are zero or negative. A change of the content's size reaches them through the update queue,
 * while a change of the viewport's height shows at once. Drawing is checked on screen pixels after
 * a pass.
 */
#include "gui/widgets/ScrollView.h"

#include <gtest/gtest.h>

#include "gui/elements/Messages.h"
#include "gui/runtime/UpdateQueue.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

// A container with a controller that records messages and releases, holding a scroll view
// whose viewport is 400 high (on a screen of that size) and whose content is 1000 high.
class ScrollViews : public ElementFixture {
 protected:
  // Stands in for the page around the view: whatever arrives here has passed through the scroll
  // view. Messages keep their order of arrival, presses and releases are only counted.
  class Container final : public CController {
   public:
    void OnMessage(uint32_t code, uint64_t, uint64_t) override { messages.push_back(code); }
    void OnPointerDown(int32_t, int32_t, uint32_t, CElement*) override { ++presses; }
    void OnPointerUp(int32_t, int32_t, uint32_t, CElement*) override { ++releases; }
    std::vector<uint32_t> messages;
    int presses = 0;
    int releases = 0;
  };

  void SetUp() override {
    ElementFixture::SetUp();
    CDisplay::Instance().Reset();
    root_->SetWidth(200);
    root_->SetHeight(400);
    root_->SetBackgroundColor(0xFF000000);
    ASSERT_TRUE(CDisplay::Instance().Start(root_));
    frame_ = Box(root_, 0, 0, 200, 400, 0);
    container_ = Attach(frame_, new Container);
    view_ = new CScrollView(frame_, SCROLL_VERTICAL);
    // Gives up the reference that came with new; from here on view_ is a borrowed pointer.
    view_->Release();
    viewport_ = view_->Viewport();
    viewport_->SetWidth(200);
    viewport_->SetHeight(400);
    content_ = Box(viewport_, 0, 0, 200, 1000, 0);
    view_->SetContent(content_);
  }

  CElement* frame_ = nullptr;
  Container* container_ = nullptr;
  CScrollView* view_ = nullptr;
  CElement* viewport_ = nullptr;
  CElement* content_ = nullptr;
};

TEST_F(ScrollViews, TheThumbShowsTheVisiblePartAndTakesPressesOnItself) {
  content_->SetY(-300);
  EXPECT_EQ(view_->Thumb().length, 160);  // 400 − (600 × 400) / 1000
  // 300 pixels scrolled × 400 / 1000 = 120, so the thumb covers the rows from 120 up to 280.
  EXPECT_EQ(view_->Thumb().top, 120);
  // Row 200 lies on the thumb. Eight pixels from the right edge count as its column, eleven do
  // not, although the row is the same.
  view_->OnPointerDown(200 - 8, 200, 1, viewport_);
  EXPECT_TRUE(view_->ThumbMode());
  view_->OnPointerDown(200 - 11, 200, 1, viewport_);
  EXPECT_FALSE(view_->ThumbMode());
  view_->OnPointerDown(200 - 8, 100, 1, viewport_);
  EXPECT_FALSE(view_->ThumbMode()) << "above the thumb";
  Pass();
  EXPECT_EQ(ScreenAt(191, 200), 0xFFFFFFFFu);
  EXPECT_EQ(ScreenAt(191, 100), 0xFF000000u);
}

TEST_F(ScrollViews, ContentThatFitsHasNoThumbAndCannotMove) {
  content_->SetHeight(400);
  // The new content height is only queued until this flush; without it the bounds would still be
  // those of 1000 pixels.
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(view_->Thumb().length, 0);
  EXPECT_EQ(view_->Bounds().minY, 0);
  EXPECT_EQ(view_->Bounds().maxY, 0);
  view_->OnPointerDown(200 - 8, 10, 1, viewport_);
  EXPECT_FALSE(view_->ThumbMode());
  Pass();
  EXPECT_EQ(ScreenAt(191, 10), 0xFF000000u);
}

TEST_F(ScrollViews, TheBoundsFollowTheSizesOnTheNextFlush) {
  EXPECT_EQ(view_->Bounds().minY, -600);
  content_->SetHeight(401);
  EXPECT_EQ(view_->Bounds().minY, -600) << "not before the flush";
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(view_->Bounds().minY, -1) << "one pixel to scroll is a bound, not the lack of one";
  content_->SetWidth(250);
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(view_->Bounds().minX, -50);
  // 300 − 401 = −101, with no flush in between.
  viewport_->SetHeight(300);
  EXPECT_EQ(view_->Bounds().minY, -101);
}

TEST_F(ScrollViews, NavigationGoesUpAndTheRestStops) {
  // The first four codes must reach the container in this order; the last four must end in the
  // view, among them collapse, expand and the hover notice.
  const uint32_t codes[] = {MSG_RELINK_FOCUS_CHAIN, MSG_NAV_UP, MSG_NAV_END, NOTIFY_FOCUS_IN,
                            MSG_COLLAPSE,           MSG_EXPAND, 0x900A,      NOTIFY_HOVER_ENTER};
  for (uint32_t code : codes) view_->OnMessage(code, 0, 0);
  EXPECT_EQ(container_->messages, (std::vector<uint32_t>{MSG_RELINK_FOCUS_CHAIN, MSG_NAV_UP,
                                                         MSG_NAV_END, NOTIFY_FOCUS_IN}));
}

TEST_F(ScrollViews, TheReleaseGoesToTheParentAndThePressDoesNot) {
  // Column 10 is far from the thumb, so this is an ordinary press on the content area.
  viewport_->OnPointerDown(10, 10, 1, viewport_);
  viewport_->OnPointerUp(10, 10, 1, viewport_);
  EXPECT_EQ(container_->presses, 0);
  EXPECT_EQ(container_->releases, 1);
}

}  // namespace
}  // namespace gui::test
