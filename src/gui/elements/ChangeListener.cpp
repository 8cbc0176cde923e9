#include "gui/elements/ChangeListener.h"

#include "gui/elements/Element.h"

namespace gui {

bool CChangeListener::Attach(CElement& element, uint64_t mask, std::function<void()> work) {
  auto* listener = new CChangeListener(std::move(work));
  const bool added = element.AddListener(listener, mask) != nullptr;
  listener->Release();
  return added;
}

void CChangeListener::Release() {
  if (--refCount_ == 0) delete this;
}

// The work may release the last reference (its element goes): it is kept alive until the work
// returns.
void CChangeListener::Update() {
  Retain();
  if (work_) work_();
  Release();
}

}  // namespace gui
