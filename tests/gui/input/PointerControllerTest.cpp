#include "tests/gui/input/InputFixture.h"

namespace gui::test {
namespace {

using Log = std::vector<std::string>;

class PointerControllerTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    a_ = Logged(root_, "A", 10, 10, 30, 30);
    b_ = Logged(root_, "B", 50, 10, 30, 30);
  }
  CElement* a_ = nullptr;
  CElement* b_ = nullptr;
};

TEST_F(PointerControllerTest, ReleaseNearThePressIsAClickAndAnyMoveCancelsIt) {
  pointer().OnLeftDown(20, 20, 0);
  pointer().OnLeftUp(35, 8, 0);  // 15 right, 12 up: within the slop, over nothing
  EXPECT_EQ(TakeLog(), (Log{"A down 10,10", "A up 25,-2", "A click 25,-2"}));

  pointer().OnLeftDown(20, 20, 0);
  pointer().OnPointerMove(20, 20, 0);
  pointer().OnLeftUp(20, 20, 0);
  EXPECT_EQ(TakeLog(), (Log{"A down 10,10", "A drag 10,10", "A up 10,10"}));

  pointer().OnLeftDown(20, 20, 0);
  pointer().OnLeftUp(41, 20, 0);  // 21 px away
  EXPECT_EQ(TakeLog(), (Log{"A down 10,10", "A up 31,10"}));
}

// After a move the press point is gone: a drag released near the top-left corner is no click.
TEST_F(PointerControllerTest, ReleaseNearTheCornerAfterADragIsNoClick) {
  pointer().OnLeftDown(20, 20, 0);
  pointer().OnPointerMove(5, 5, 0);
  pointer().OnLeftUp(0, 0, 0);
  EXPECT_EQ(TakeLog(), (Log{"A down 10,10", "A drag -5,-5", "A up -10,-10"}));
}

TEST_F(PointerControllerTest, ClickMovesTheFocusBeforeTheClickArrives) {
  focus().AddFocusTarget(a_, true);
  focus().AddFocusTarget(b_, true);
  focus().SetFocus(b_);
  TakeLog();
  pointer().OnLeftDown(20, 20, 0);
  pointer().OnLeftUp(20, 20, 0);
  EXPECT_EQ(TakeLog(), (Log{"A down 10,10", "B outside 10,10", "A up 10,10", "B focus-out",
                            "A focus-in", "A click 10,10"}));
  EXPECT_EQ(focus().FocusedElement(), a_);
}

// Released over nothing, the focused element measures from itself.
TEST_F(PointerControllerTest, ReleaseOverNothingIsRelativeToTheFocusedElement) {
  focus().AddFocusTarget(b_, true);
  focus().SetFocus(b_);
  pointer().OnLeftDown(20, 20, 0);
  TakeLog();
  pointer().OnPointerMove(150, 100, 0);  // off the screen root
  pointer().OnLeftUp(150, 100, 0);
  EXPECT_EQ(TakeLog(), (Log{"A drag 140,90", "B outside 100,90", "A up 140,90"}));
}

TEST_F(PointerControllerTest, HoverFollowsThePointerAndWaitsDuringADrag) {
  pointer().OnPointerMove(20, 20, 0);
  pointer().OnPointerMove(21, 20, 0);
  pointer().OnPointerMove(60, 20, 0);
  EXPECT_EQ(TakeLog(), (Log{"A over 10,10", "A over 11,10", "A leave 50,10", "B over 10,10"}));
  pointer().OnLeftDown(60, 20, 0);
  pointer().OnPointerMove(20, 20, 0);
  pointer().OnPointerMove(25, 20, 0);
  EXPECT_EQ(TakeLog(), (Log{"B down 10,10", "B leave -30,10", "B drag -30,10", "B drag -25,10"}));
  EXPECT_EQ(pointer().Hovered(), nullptr);
}

TEST_F(PointerControllerTest, WithoutARootNothingIsDeliveredButThePressPointResets) {
  pointer().OnLeftDown(20, 20, 0);
  pointer().SetRoot(nullptr);
  pointer().OnPointerMove(20, 20, 0);
  pointer().OnLeftUp(20, 20, 0);
  EXPECT_EQ(TakeLog(), (Log{"A down 10,10"}));
  EXPECT_EQ(pointer().Press().x, -1);
}

// A destroyed element is dropped by the controller and its focus node goes with it.
TEST_F(PointerControllerTest, DestroyedElementsAreForgotten) {
  focus().AddFocusTarget(a_, true);
  focus().SetFocus(a_);
  pointer().OnPointerMove(20, 20, 0);
  pointer().OnLeftDown(20, 20, 0);
  root_->RemoveChild(a_);
  EXPECT_EQ(pointer().Captured(), nullptr);
  EXPECT_EQ(pointer().Hovered(), nullptr);
  EXPECT_EQ(focus().FocusedElement(), nullptr);
  EXPECT_EQ(focus().FirstNode(), nullptr);
  pointer().OnLeftUp(20, 20, 0);
  pointer().OnPointerMove(60, 20, 0);
  EXPECT_EQ(TakeLog().back(), "B over 10,10");
}

TEST_F(PointerControllerTest, ApplicationButtonsReachTheController) {
  CApplication& app = CApplication::Instance();
  ASSERT_EQ(app.pointerListeners[static_cast<size_t>(pointer().ListenerIndex())], &pointer());
  app.pressPoint->x = 0;  // the application reaches the same press point
  EXPECT_EQ(pointer().Press().x, 0);
  pointer().OnLeftDown(60, 20, 0);
  app.CancelPointerCapture();
  EXPECT_EQ(TakeLog(), (Log{"B down 10,10", "B up -50,-10"}));
  EXPECT_EQ(pointer().Captured(), nullptr);
}

}  // namespace
}  // namespace gui::test
