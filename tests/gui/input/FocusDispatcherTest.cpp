#include <initializer_list>

#include "tests/gui/input/InputFixture.h"

namespace gui::test {
namespace {

using Log = std::vector<std::string>;

class FocusDispatcherTest : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    for (char name : std::string("ABCDXY"))
      e_[name] = Logged(root_, std::string(1, name), 0, 0, 1, 1);
  }
  void Add(std::initializer_list<char> names) {
    for (char n : names) focus().AddFocusTarget(e_[n], true);
  }
  // The list in focus order, checked against the previous links on the way back.
  std::string Order() {
    std::string forward, backward;
    for (auto* n = focus().FirstNode(); n != nullptr; n = n->next) forward += Name(n->element);
    for (auto* n = focus().LastNode(); n != nullptr; n = n->previous)
      backward.insert(backward.begin(), Name(n->element));
    EXPECT_EQ(forward, backward);
    return forward;
  }
  char Name(const CElement* e) {
    for (auto& [name, element] : e_)
      if (element == e) return name;
    return '?';
  }
  std::map<char, CElement*> e_;
};

TEST_F(FocusDispatcherTest, FindFocusTargetDirections) {
  Add({'A', 'B', 'C'});
  focus().SetFocus(e_['B']);
  struct Case {
    int32_t direction;
    char expected;
  };
  for (Case c : {Case{1, 'A'},
                 {2, 'C'},
                 {3, 'A'},
                 {4, 'C'},
                 {5, 'C'},
                 {6, 'A'},
                 {7, 'B'},
                 {0, '-'},
                 {8, '-'}}) {
    CElement* found = nullptr;
    const bool ok = focus().FindFocusTarget(c.direction, &found);
    EXPECT_EQ(ok ? Name(found) : '-', c.expected) << "direction " << c.direction;
  }
  focus().AddFocusTarget(e_['A'], false);  // an existing node only changes its enabled byte
  focus().AddFocusTarget(e_['C'], false);
  CElement* found = nullptr;
  EXPECT_TRUE(focus().FindFocusTarget(FOCUS_FIRST, &found));
  EXPECT_EQ(found, e_['B']);
  EXPECT_TRUE(focus().FindFocusTarget(FOCUS_LAST, &found));
  EXPECT_EQ(found, e_['B']);
  EXPECT_FALSE(focus().FindFocusTarget(FOCUS_PREVIOUS, &found));
  EXPECT_TRUE(focus().FindFocusTarget(FOCUS_FIRST_NODE, &found));
  EXPECT_EQ(found, e_['A']);
  EXPECT_EQ(Order(), "ABC");
}

TEST_F(FocusDispatcherTest, InsertRemoveAndReorderKeepTheLinksWhole) {
  Add({'A', 'B', 'C'});
  CElement* xy[] = {e_['X'], e_['Y']};
  focus().InsertFocusTargets(e_['B'], xy, 2);
  EXPECT_EQ(Order(), "ABXYC");
  focus().RemoveFocusTargets(e_['B'], xy, 2);
  EXPECT_EQ(Order(), "ABC");
  focus().InsertFocusTargets(e_['C'], xy, 2);  // after the last node
  EXPECT_EQ(Order(), "ABCXY");
  focus().RemoveFocusTargets(e_['C'], xy, 2);
  EXPECT_EQ(Order(), "ABC");
  focus().AddFocusTarget(e_['D'], true);
  CElement* cb[] = {e_['C'], e_['B']};
  focus().UpdateFocusTargets(cb, 2);
  EXPECT_EQ(Order(), "ACBD");
  CElement* dcba[] = {e_['D'], e_['C'], e_['B'], e_['A']};
  focus().UpdateFocusTargets(dcba, 4);  // the run is the whole list
  EXPECT_EQ(Order(), "DCBA");
  CElement* unknown[] = {e_['X'], e_['A'], e_['B']};  // X has no node and is skipped
  focus().UpdateFocusTargets(unknown, 3);
  EXPECT_EQ(Order(), "DCAB");
}

// More than twenty elements are taken whole.
TEST_F(FocusDispatcherTest, LongListsAreTakenWhole) {
  Add({'A', 'B'});
  std::vector<CElement*> many;
  for (int i = 0; i < 30; ++i) many.push_back(Box(root_, 0, 0, 1, 1, 0));
  focus().InsertFocusTargets(e_['A'], many.data(), 30);
  std::reverse(many.begin(), many.end());
  focus().UpdateFocusTargets(many.data(), 30);
  auto* n = focus().FirstNode()->next;
  for (CElement* e : many) {
    ASSERT_EQ(n->element, e);
    n = n->next;
  }
  EXPECT_EQ(n->element, e_['B']);
}

TEST_F(FocusDispatcherTest, RemovingTheFocusedNodeClearsTheFocus) {
  Add({'A', 'B'});
  CElement* x[] = {e_['X']};
  focus().InsertFocusTargets(e_['A'], x, 1);
  focus().SetFocus(e_['X']);
  TakeLog();
  focus().RemoveFocusTargets(e_['A'], x, 1);
  EXPECT_EQ(focus().FocusedElement(), nullptr);
  EXPECT_EQ(TakeLog(), (Log{"X focus-out"}));
  focus().OnKey(5);  // no focus: the key goes to the page root, none here
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(FocusDispatcherTest, SetFocusEnsureAndClear) {
  Add({'A', 'B'});
  focus().AddFocusTarget(e_['C'], false);
  focus().SetFocus(e_['C']);  // disabled: nothing
  focus().SetFocus(e_['X']);  // never added: nothing
  EXPECT_TRUE(TakeLog().empty());
  focus().SetFocus(e_['B']);
  focus().SetFocus(e_['B']);  // the focused element again repeats both
  EXPECT_EQ(TakeLog(), (Log{"B focus-in", "B focus-out", "B focus-in"}));
  focus().AddFocusTarget(e_['B'], false);
  focus().EnsureFocus();
  EXPECT_EQ(TakeLog(), (Log{"B focus-out", "A focus-in"}));
  focus().KillFocus(e_['B']);  // not the focused one
  focus().KillFocus(e_['A']);
  EXPECT_EQ(TakeLog(), (Log{"A focus-out"}));
  focus().SetFocus(e_['A']);
  CApplication::Instance().quit = 1;  // quitting: no focus-out
  focus().Clear();
  CApplication::Instance().quit = 0;
  EXPECT_EQ(TakeLog(), (Log{"A focus-in"}));
  EXPECT_EQ(Order(), "");
  EXPECT_EQ(focus().FocusedElement(), nullptr);
}

TEST_F(FocusDispatcherTest, KeysGoToTheFocusThenUpItsAncestors) {
  CElement* grand = Logged(root_, "G", 0, 0, 10, 10, /*takesKeys=*/true);
  CElement* parent = Logged(grand, "P", 0, 0, 10, 10);
  CElement* child = Logged(parent, "F", 0, 0, 10, 10);
  CElement* next = Logged(root_, "N", 0, 0, 10, 10);
  focus().AddFocusTarget(child, true);
  focus().AddFocusTarget(next, true);
  focus().SetFocus(child);
  TakeLog();
  focus().OnKey(3);
  EXPECT_EQ(TakeLog(), (Log{"F key 3", "P key 3", "G key 3"}));
  child->SetForwardKeys(true);
  focus().OnKey(4);
  EXPECT_EQ(TakeLog(), (Log{"N key 4", "P key 4", "G key 4"}));
  // On the last node there is nothing to forward to: the focused element takes the key.
  next->SetForwardKeys(true);
  focus().SetFocus(next);
  TakeLog();
  focus().OnKey(5);
  EXPECT_EQ(TakeLog(), (Log{"N key 5"}));
  focus().KillFocus(next);
  CDisplay::Instance().pageRoot = parent;
  focus().OnKey(6);
  CDisplay::Instance().pageRoot = nullptr;
  EXPECT_EQ(TakeLog(), (Log{"N focus-out", "P key 6"}));
}

// A handler that destroys the focused element ends the delivery.
TEST_F(FocusDispatcherTest, AKeyThatDestroysTheFocusedElementEndsTheDelivery) {
  class Destroying final : public CController {
   public:
    bool OnKey(uint64_t) override {
      CElement* e = GetElement();
      e->GetParent()->RemoveChild(e);
      return false;
    }
  };
  CElement* parent = Logged(root_, "P", 0, 0, 10, 10, true);
  CElement* child = Box(parent, 0, 0, 1, 1, 0);
  Attach(child, new Destroying);
  focus().AddFocusTarget(child, true);
  focus().SetFocus(child);
  focus().OnKey(1);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(focus().FocusedElement(), nullptr);
}

}  // namespace
}  // namespace gui::test
