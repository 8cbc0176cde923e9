#include "gui/widgets/PointerCapture.h"

#include "gui/runtime/Application.h"

namespace gui::widgets {

int32_t ClaimPointerCapture(IPointerListener* listener) {
  auto& slots = CApplication::Instance().pointerListeners;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] != nullptr) continue;
    slots[i] = listener;
    return static_cast<int32_t>(i);
  }
  return -1;
}

void ReleasePointerCapture(int32_t slot, IPointerListener* listener) {
  auto& slots = CApplication::Instance().pointerListeners;
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return;
  if (slots[static_cast<size_t>(slot)] == listener) slots[static_cast<size_t>(slot)] = nullptr;
}

}  // namespace gui::widgets
