#include "gui/runtime/UpdateQueue.h"

namespace gui {

CEventListener::CEventListener() { CUpdateQueue::Instance().Insert(this); }

CEventListener::~CEventListener() { CUpdateQueue::Instance().Unlink(this); }

void CEventListener::MarkPending() {
  pending_ = 1;
  CUpdateQueue::Instance().pending_ = 1;
}

CUpdateQueue& CUpdateQueue::Instance() {
  static CUpdateQueue* queue = new CUpdateQueue();
  return *queue;
}

void CUpdateQueue::Insert(CEventListener* member) {
  member->next_ = first_;
  member->previous_ = nullptr;
  if (first_ != nullptr) first_->previous_ = member;
  first_ = member;
}

void CUpdateQueue::Unlink(CEventListener* member) {
  // A walk in progress steps over a member that an update destroyed.
  if (walkNext_ == member) walkNext_ = member->next_;
  if (member->previous_ != nullptr) member->previous_->next_ = member->next_;
  if (member->next_ != nullptr) member->next_->previous_ = member->previous_;
  if (first_ == member) first_ = member->next_;
  member->next_ = member->previous_ = nullptr;
}

void CUpdateQueue::Flush() {
  while (pending_ != 0) {
    pending_ = 0;
    for (CEventListener* member = first_; member != nullptr; member = walkNext_) {
      walkNext_ = member->next_;
      if (member->pending_ == 0) continue;
      member->pending_ = 0;
      member->Update();  // may destroy the member: it is not touched afterwards
    }
    walkNext_ = nullptr;
  }
}

}  // namespace gui
