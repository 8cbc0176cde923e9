// Deferred updates: listeners that elements mark when their geometry or render state changes
// run once per loop pass, after input and tickers, in CUpdateQueue::Flush.
#pragma once

#include <cstdint>

namespace gui {

class CUpdateQueue;

// A member of the update queue from construction to destruction.
class CEventListener {
 public:
  CEventListener();
  virtual ~CEventListener();
  CEventListener(const CEventListener&) = delete;
  CEventListener& operator=(const CEventListener&) = delete;

  // Marks the listener, and the queue, for the next flush.
  void MarkPending();
  bool Pending() const { return pending_ != 0; }

  // The deferred work; it may mark other members or destroy members, itself included.
  virtual void Update() = 0;

 private:
  friend class CUpdateQueue;
  uint8_t pending_ = 0;
  CEventListener* next_ = nullptr;
  CEventListener* previous_ = nullptr;
};

class CUpdateQueue {
 public:
  static CUpdateQueue& Instance();
  // Runs every pending member once, again and again while updates mark further members.
  void Flush();
  bool Pending() const { return pending_ != 0; }

 private:
  friend class CEventListener;
  void Insert(CEventListener* member);
  void Unlink(CEventListener* member);

  uint8_t pending_ = 0;
  CEventListener* first_ = nullptr;
  CEventListener* walkNext_ = nullptr;  // the member a running walk visits next
};

}  // namespace gui
