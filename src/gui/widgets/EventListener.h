// A change listener of the widgets: attached to elements, marked by their change notices, and
// run once per loop pass by the update queue, however many notices came in that pass.
// Reference counted; it starts with its creator's reference, and each element that keeps it
// holds one more.
#pragma once

#include <cstdint>

#include "gui/elements/ElementListener.h"
#include "gui/runtime/UpdateQueue.h"

namespace gui::widgets {

class CEventListener : public gui::CEventListener, public IElementListener {
 public:
  CEventListener() = default;

  void Retain() override { ++refCount_; }
  void Release() override {
    if (--refCount_ == 0) delete this;
  }
  void MarkPending() override { gui::CEventListener::MarkPending(); }
  uint32_t RefCount() const { return refCount_; }

  // The deferred work of the derived listener.
  virtual void OnEvent() {}

 protected:
  ~CEventListener() override = default;

 private:
  void Update() final { OnEvent(); }

  uint32_t refCount_ = 1;
};

}  // namespace gui::widgets
