/*
 * Builds small element trees, runs render and paint passes over them and compares screen pixels,
 * dirty rectangles, surfaces and controller calls with worked values. Changes to elements feed the
 * display's dirty list; Pass renders the changed caches, then paints that list and empties it, so
 * a test that wants to see the rectangles reads them before the pass. Colours carry their alpha in
 * the top byte, and a screen pixel of 0 means that nothing was drawn there. A box made with colour
 * 0 gets no background, so it shows nothing but can still be hit.
 */
#include <gtest/gtest.h>

#include "gui/elements/CacheSurface.h"
#include "tests/gui/elements/ElementFixture.h"

namespace gui::test {
namespace {

using ElementRender = ElementFixture;
using canvas::Rect;

constexpr canvas::Pixel kRed = 0xFFFF0000;
constexpr canvas::Pixel kBlue = 0xFF0000FF;

TEST_F(ElementRender, ATreeIsDrawnBackToFrontAndAnIdlePassPaintsNothing) {
  Box(root_, 10, 10, 30, 30, kRed);
  Box(root_, 20, 20, 30, 30, kBlue);
  Pass();
  EXPECT_EQ(ScreenAt(12, 12), kRed);
  EXPECT_EQ(ScreenAt(25, 25), kBlue);  // the later child is in front
  EXPECT_EQ(ScreenAt(60, 60), 0u);
  EXPECT_FALSE(CDisplay::Instance().PaintRequested());
  EXPECT_EQ(CApplication::Instance().layoutPending, 1);  // set once, not cleared by us
  // Both flags go back to 0 by hand; otherwise the value left by the first pass would hide whether
  // the idle pass raised one again.
  CApplication::Instance().layoutPending = CApplication::Instance().paintPending = 0;
  Pass();
  EXPECT_EQ(CApplication::Instance().paintPending, 0);
  EXPECT_EQ(CApplication::Instance().layoutPending, 0);
}

TEST_F(ElementRender, AMoveRepaintsOnlyItsOldAndNewRectangles) {
  CElement* box = Box(root_, 0, 0, 10, 10, kRed);
  Pass();
  box->SetX(50);
  // Read before the pass, since the paint empties the list. Right and bottom edges are exclusive:
  // a 10 px box at x 50 gives 50 to 60. The two places lie apart and stay two rectangles.
  const auto rects = CDisplay::Instance().Dirty().Rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (Rect{0, 0, 10, 10}));
  EXPECT_EQ(rects[1], (Rect{50, 0, 60, 10}));
  Pass();
  EXPECT_EQ(ScreenAt(5, 5), 0u);
  EXPECT_EQ(ScreenAt(55, 5), kRed);
}

// Layouts and animations set the same place and size again every pass: that repaints nothing
// and keeps the picture.
TEST_F(ElementRender, SettingTheSamePlaceOrSizeRepaintsNothing) {
  CElement* box = Box(root_, 5, 5, 10, 10, kRed);
  Pass();
  box->SetX(5);
  box->SetY(5);
  box->SetWidth(10);
  box->SetHeight(10);
  EXPECT_EQ(CDisplay::Instance().Dirty().Count(), 0);
  EXPECT_FALSE(CDisplay::Instance().PaintRequested());
  // The box now covers columns 5 to 16, so the pixel at x 16 is in the last new column and was
  // clear before.
  box->SetWidth(12);
  EXPECT_GT(CDisplay::Instance().Dirty().Count(), 0);
  Pass();
  EXPECT_EQ(ScreenAt(16, 8), kRed);
}

// Only the part of a picture that holds colour is copied; a redraw that puts the colour
// elsewhere is found there.
class Stamp final : public CController {
 public:
  void Paint(CCacheSurface& surface) override {
    canvas::Paint paint;
    paint.color = kBlue;
    surface.Canvas().DrawRect(Rect::FromSize(x, 2, 4, 4), paint);
  }
  // Left edge of the 4 px square. It is a plain field, so a new value shows only once the element
  // is marked dirty and Paint runs again.
  float x = 2;
};

TEST_F(ElementRender, AClearPartOfAPictureIsSkippedAndFollowsTheRedraw) {
  Box(root_, 0, 0, 40, 20, kRed);
  CElement* over = Box(root_, 0, 0, 40, 20, 0);
  // The element has no background colour of its own; the surface is requested for the controller
  // to paint on.
  over->SetNeedsSurface(true);
  auto* stamp = new Stamp;
  over->SetController(stamp);
  stamp->Release();
  Pass();
  EXPECT_EQ(ScreenAt(3, 3), kBlue);
  EXPECT_EQ(ScreenAt(30, 3), kRed);  // the clear rest leaves what lies below
  stamp->x = 30;
  over->MarkDirty();
  Pass();
  EXPECT_EQ(ScreenAt(31, 3), kBlue);
  EXPECT_EQ(ScreenAt(3, 3), kRed);
}

TEST_F(ElementRender, ATranslucentElementIsBlendedOnceUnderOverlappingInvalidations) {
  CElement* glass = Box(root_, 0, 0, 40, 40, 0xFFFFFFFF);
  glass->SetAlpha(128);
  Pass();
  const canvas::Pixel once = ScreenAt(20, 20);
  // Overlapping areas invalidated in one pass must still blend each pixel once.
  CElement* a = Box(root_, 10, 10, 20, 20, 0);
  CElement* b = Box(root_, 15, 15, 20, 20, 0);
  a->Invalidate();
  b->Invalidate();
  // The screen is wiped so that the old pixel cannot pass for a new one. Both bare boxes cover
  // (20, 20); blending the glass there twice would give an alpha of about 192 (128 + 128 · 127 /
  // 255) instead of 128.
  CDisplay::Instance().ScreenBitmap().Erase(0);
  Pass();
  EXPECT_EQ(ScreenAt(20, 20), once);
  EXPECT_EQ(canvas::AlphaOf(once), 128u);
}

TEST_F(ElementRender, GroupAlphaMultipliesDownTheTree) {
  CElement* parent = Box(root_, 0, 0, 50, 50, 0);
  CElement* child = Box(parent, 0, 0, 20, 20, 0xFFFFFFFF);
  parent->SetAlpha(128);
  child->SetAlpha(128);
  // 128 of 255 taken twice is 128 · 128 / 255 ≈ 64. The drawn pixel may differ by 1 through
  // rounding.
  EXPECT_EQ(child->GetEffectiveAlpha(), 64u);
  Pass();
  EXPECT_NEAR(static_cast<int>(canvas::AlphaOf(ScreenAt(5, 5))), 64, 1);
}

TEST_F(ElementRender, OffscreenAndInvisibleElementsHoldNoSurface) {
  CElement* left = Box(root_, -20, 0, 10, 10, kRed);
  CElement* edge = Box(root_, 100, 0, 10, 10, kRed);  // left edge on the screen's width: kept
  CElement* hidden = Box(root_, 0, 0, 10, 10, kRed);
  // The child's own visible flag stays set; it goes without a surface because its parent is
  // hidden.
  CElement* hiddenChild = Box(hidden, 0, 0, 5, 5, kBlue);
  hidden->SetVisible(false);
  Pass();
  EXPECT_EQ(left->GetCacheSurface(), nullptr);
  EXPECT_NE(edge->GetCacheSurface(), nullptr);
  EXPECT_EQ(hidden->GetCacheSurface(), nullptr);
  EXPECT_EQ(hiddenChild->GetCacheSurface(), nullptr);
  EXPECT_EQ(ScreenAt(2, 2), 0u);
}

TEST_F(ElementRender, NoMemoryOrNoSizeMeansNoSurfaceAndNothingDrawn) {
  CElement* negative = Box(root_, 0, 0, -5, 10, kRed);
  // A width of -5 yields no surface, and the element stays dirty rather than counting as rendered.
  Pass();
  EXPECT_EQ(negative->GetCacheSurface(), nullptr);
  EXPECT_TRUE(negative->IsDirty());  // tried again by a later pass
  EXPECT_EQ(negative->GetCacheCanvas(), nullptr);
  EXPECT_EQ(CCacheSurface::Create(-1, 4), nullptr);
  EXPECT_EQ(CCacheSurface::Create(4, 0), nullptr);

  CElement* plain = Box(root_, 0, 0, 10, 10, kRed);
  CElement* group = Box(root_, 20, 0, 10, 10, 0);
  group->SetLayered(true);
  Box(group, 0, 0, 5, 5, kBlue);
  // From here on allocations fail, which hits the plain element's surface and the group's layer
  // alike. The pass must get through and leave both places clear.
  firmware_.FailPoolAfter(0);
  Pass();
  EXPECT_EQ(plain->GetCacheSurface(), nullptr);
  EXPECT_FALSE(group->LayerValid());
  EXPECT_EQ(ScreenAt(5, 5), 0u);
  EXPECT_EQ(ScreenAt(22, 2), 0u);
  firmware_.FailPoolAfter(SIZE_MAX);  // memory again: the next pass draws both
  plain->Invalidate();
  group->Invalidate();
  Pass();
  EXPECT_EQ(ScreenAt(5, 5), kRed);
  EXPECT_EQ(ScreenAt(22, 2), kBlue);
}

TEST_F(ElementRender, AMissingImageDrawsNothingAndAnImageIsStretched) {
  CElement* e = Box(root_, 0, 0, 20, 20, 0);
  e->SetImage(nullptr);
  e->SetImageVisible(true);
  EXPECT_EQ(e->ImageWidth(), 0);
  Pass();
  EXPECT_EQ(ScreenAt(5, 5), 0u);
  canvas::Bitmap image;
  ASSERT_TRUE(image.Allocate(2, 2));
  image.Erase(kBlue);
  e->SetImage(&image);
  Pass();
  // (19, 19) is the last pixel of the 20 px box; the 2 by 2 picture reaches it only by being
  // stretched.
  EXPECT_EQ(ScreenAt(19, 19), kBlue);
  // The bitmap is a local that dies before TearDown releases the tree, so the element must let go
  // of it first.
  e->SetImage(nullptr);
}

TEST_F(ElementRender, ClippedChildrenAreNeitherDrawnNorHitOutsideTheirParent) {
  CElement* parent = Box(root_, 10, 10, 20, 20, 0);
  CElement* child = Box(parent, 15, 0, 10, 10, kRed);  // 25 to 35: sticks out to the right
  EXPECT_EQ(root_->HitTest(32, 12, 0), child);
  parent->SetClipChildren(true);
  // The parent ends at x 30, so x 32 now misses the child and falls through to the root, the only
  // element left under the point.
  EXPECT_EQ(root_->HitTest(32, 12, 0), root_);
  Pass();
  EXPECT_EQ(ScreenAt(32, 12), 0u);
  EXPECT_EQ(ScreenAt(27, 12), kRed);  // the part inside the parent
  parent->SetClipChildren(false);
  // The strip from x 30 to 35 was never painted while the clip was on; the invalidation puts the
  // child's area in the list for the next pass.
  child->Invalidate();
  Pass();
  EXPECT_EQ(ScreenAt(32, 12), kRed);
}

TEST_F(ElementRender, HitTestWithFlagsSkipsElementsThatTakeNoPointer) {
  CElement* back = Box(root_, 0, 0, 30, 30, 0);
  CElement* front = Box(root_, 0, 0, 30, 30, 0);
  back->SetReceivesPointer(true);
  // With the flag set, only elements that receive the pointer count, so the search passes the
  // front box and finds the one behind it. With 0 the frontmost visible element wins.
  EXPECT_EQ(root_->HitTest(5, 5, 1), back);
  EXPECT_EQ(root_->HitTest(5, 5, 0), front);
  front->SetVisible(false);
  EXPECT_EQ(root_->HitTest(5, 5, 0), back);
  // x 500 lies outside the root itself, which gives null and not the root.
  EXPECT_EQ(root_->HitTest(500, 5, 0), nullptr);
}

TEST_F(ElementRender, PointerEventsClimbToTheNearestController) {
  CElement* widget = Box(root_, 0, 0, 30, 30, 0);
  auto* controller = Attach(widget, new CountingController);
  CElement* inner = Box(widget, 0, 0, 10, 10, 0);
  // The inner element has no controller, so the call goes up to the widget's.
  inner->OnPointerDown(4, 2, 1, inner);
  EXPECT_EQ(controller->downX, 4);
  EXPECT_TRUE(inner->GetParent()->OnKey(1));
  // Keys do not climb: the parent's controller would accept this one, but the inner element
  // without a controller answers false.
  EXPECT_FALSE(inner->OnKey(1));
}

TEST_F(ElementRender, MessagesReachControllersInTreeOrder) {
  CElement* a = Box(root_, 0, 0, 1, 1, 0);
  auto* top = Attach(a, new CountingController);
  CElement* b = Box(a, 0, 0, 1, 1, 0);
  CElement* c = Box(b, 0, 0, 1, 1, 0);
  auto* mid = Attach(c, new CountingController);
  // The broadcast covers the element it starts from as well as its descendants.
  a->Broadcast(5);
  EXPECT_EQ(top->messages, std::vector<uint32_t>{5});
  EXPECT_EQ(mid->messages, std::vector<uint32_t>{5});
  c->SendToAncestor(9);  // skips b, which has no controller
  EXPECT_EQ(top->messages, (std::vector<uint32_t>{5, 9}));
  // A direct message goes to the element's own controller. The list below also shows that 9 never
  // came here, since the search for an ancestor starts above the sender.
  c->SendMessage(3, 1, 2);
  EXPECT_EQ(mid->messages, (std::vector<uint32_t>{5, 3}));
}

TEST_F(ElementRender, FocusOrderSkipsDisabledAndHiddenTargets) {
  // Gives an element a controller and the focusable flag, so that being disabled or hidden is the
  // one thing that can rule it out.
  auto target = [&](CElement* parent, bool enabled) {
    CElement* e = Box(parent, 0, 0, 1, 1, 0);
    Attach(e, new CountingController);
    e->SetFocusable(true);
    e->SetEnabled(enabled);
    return e;
  };
  CElement* disabled = target(root_, false);
  // A disabled parent does not take its children out of the order: this one is still found.
  CElement* inner = target(disabled, true);
  CElement* hidden = target(root_, true);
  hidden->SetVisible(false);
  CElement* last = target(root_, true);
  EXPECT_EQ(CElement::NextFocusable(root_->GetFirstChild()), inner);
  // The starting element is itself a candidate, so the search returns it when it qualifies.
  EXPECT_EQ(CElement::PreviousFocusable(root_->GetLastChild()), last);
  // Going back from the hidden element enters the subtree of the disabled sibling before it and
  // finds the inner one.
  EXPECT_EQ(CElement::PreviousFocusable(hidden), inner);
  EXPECT_EQ(CElement::NextFocusable(nullptr), nullptr);
}

TEST_F(ElementRender, HighlightFollowsTheActiveChainToItsEnd) {
  CElement* list = Box(root_, 0, 0, 10, 10, 0);
  CElement* row = Box(list, 0, 0, 10, 5, 0);
  auto* controller = Attach(row, new CountingController);
  list->SetTracksHighlight(true);
  list->UpdateHighlight();
  // Without an active child the chain ends at the list itself, and nothing is highlighted.
  EXPECT_EQ(list->GetHighlightedElement(), nullptr);
  list->SetActiveChild(row);
  list->UpdateHighlight();
  EXPECT_TRUE(row->GetHighlighted());
  EXPECT_EQ(controller->highlights, 1);
  list->SetActiveChild(nullptr);
  list->UpdateHighlight();  // only clears the old highlight
  EXPECT_FALSE(row->GetHighlighted());
  EXPECT_EQ(list->GetHighlightedElement(), nullptr);
}

TEST_F(ElementRender, ShadowAndRotationWidenTheDirtyArea) {
  CElement* e = Box(root_, 10, 10, 20, 20, 0);
  Pass();
  e->SetShadowSize(6);
  // Paints without a layout event just to empty the list, so that the next change is seen alone.
  // The same is done between the later steps.
  CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
  e->SetShadow(true);
  // The box covers 10 to 30; a shadow of 6 px on each side gives 4 to 36.
  EXPECT_EQ(CDisplay::Instance().Dirty().Rects().back(), (Rect{4, 4, 36, 36}));
  CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
  e->SetShadow(false);
  CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
  e->SetRotationPivotX(10);
  e->SetRotationPivotY(10);
  CDisplay::Instance().OnAppEvent(APP_EVENT_PAINT, 1);
  e->SetRotation(45);
  // The box turned about its centre (20, 20) reaches 10√2 ≈ 14.14 from it: 5.86 to 34.14,
  // truncated and widened by 1 px.
  EXPECT_EQ(CDisplay::Instance().Dirty().Rects()[0], (Rect{4, 4, 35, 35}));
}

TEST_F(ElementRender, ATurnedElementIsDrawnTurnedAboutItsPivot) {
  CElement* bar = Box(root_, 40, 40, 20, 10, kRed);
  // The pivot counts from the element's own corner: (40 + 10, 40 + 5) is (50, 45). Turned by 90
  // degrees, the 20 by 10 bar covers x 45 to 55 and y 35 to 55.
  bar->SetRotationPivotX(10);
  bar->SetRotationPivotY(5);
  bar->SetRotation(90);
  Pass();
  EXPECT_EQ(ScreenAt(50, 37), kRed);  // above the unturned bar, inside the turned one
  EXPECT_EQ(ScreenAt(42, 45), 0u);    // in the unturned bar only
}

TEST_F(ElementRender, AnInvalidationDuringThePaintIsKeptForTheNextPass) {
  CElement* e = Box(root_, 0, 0, 10, 10, kRed);
  Pass();
  e->Invalidate();
  // The paint takes the list first; an invalidation made meanwhile starts a new one.
  CDisplay& display = CDisplay::Instance();
  // Cleared by hand so that the 1 expected below can come only from the second invalidation.
  CApplication::Instance().paintPending = 0;
  display.OnAppEvent(APP_EVENT_PAINT, 1);
  EXPECT_FALSE(display.PaintRequested());
  e->Invalidate();
  EXPECT_TRUE(display.PaintRequested());
  EXPECT_EQ(CApplication::Instance().paintPending, 1);
  EXPECT_EQ(display.Dirty().Count(), 1);
}

}  // namespace
}  // namespace gui::test
