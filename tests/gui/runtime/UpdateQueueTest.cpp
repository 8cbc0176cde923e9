#include "gui/runtime/UpdateQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace gui {
namespace {

struct Member final : CEventListener {
  int updates = 0;
  std::function<void()> work;
  void Update() override {
    ++updates;
    if (work) work();
  }
};

TEST(UpdateQueue, EachMarkedMemberRunsOnceAndLateMarksRunInTheSameFlush) {
  Member a, b, c;  // walked c, b, a: members go in at the front
  b.MarkPending();
  c.MarkPending();
  // a's update marks c, which the walk has passed: a further walk runs it again.
  a.work = [&] { c.MarkPending(); };
  a.MarkPending();
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.updates, 1);
  EXPECT_EQ(c.updates, 2);
  EXPECT_FALSE(CUpdateQueue::Instance().Pending());
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(c.updates, 2);
}

TEST(UpdateQueue, AMemberDestroyedByAnUpdateIsSteppedOver) {
  auto next = std::make_unique<Member>();
  Member killer;  // walked before `next`
  next->MarkPending();
  killer.work = [&] { next.reset(); };
  killer.MarkPending();
  Member last;
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(killer.updates, 1);
  EXPECT_EQ(next, nullptr);
  auto self = std::make_unique<Member>();
  self->work = [&] { self.reset(); };
  self->MarkPending();
  CUpdateQueue::Instance().Flush();
  EXPECT_EQ(self, nullptr);
}

}  // namespace
}  // namespace gui
