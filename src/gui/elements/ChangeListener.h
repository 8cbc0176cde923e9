// An element listener that does its work in the update queue's flush: however many changes an
// element reports in one pass, the work runs once after them. Reference counted: the element
// that keeps it holds one reference, its creator drops its own after AddListener.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/elements/ElementListener.h"
#include "gui/runtime/UpdateQueue.h"

namespace gui {

class CElement;

class CChangeListener final : public CEventListener, public IElementListener {
 public:
  explicit CChangeListener(std::function<void()> work) : work_(std::move(work)) {}

  // Attaches a new listener to the element for the change bits of the mask; false (and no
  // listener) when the element has no room for it.
  static bool Attach(CElement& element, uint64_t mask, std::function<void()> work);

  void Retain() override { ++refCount_; }
  void Release() override;
  void MarkPending() override { CEventListener::MarkPending(); }
  void Update() override;

 private:
  ~CChangeListener() override = default;

  std::function<void()> work_;
  int32_t refCount_ = 1;
};

}  // namespace gui
