// The activation callback of an activatable widget: a small reference-counted object whose Run
// calls the widget's activation routine at once with its own arguments.
#pragma once

#include <cstdint>

namespace gui::widgets {

class CWidget;

class CDeferredCall {
 public:
  using Routine = void (*)(CWidget& target, uint64_t argument);

  CDeferredCall(CWidget* target, Routine routine) : target_(target), routine_(routine) {}
  CDeferredCall(const CDeferredCall&) = delete;
  CDeferredCall& operator=(const CDeferredCall&) = delete;

  void Retain() { ++refCount_; }
  // Frees the call object alone at 0; the widget is not its to release.
  void Release() {
    if (--refCount_ == 0) delete this;
  }
  void Run(uint64_t argument) {
    if (target_ != nullptr && routine_ != nullptr) routine_(*target_, argument);
  }
  CWidget* Target() const { return target_; }

 private:
  ~CDeferredCall() = default;

  CWidget* target_;
  Routine routine_;
  uint32_t refCount_ = 1;
};

}  // namespace gui::widgets
