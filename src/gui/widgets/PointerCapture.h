// The pointer-listener slots of the application that a tracker takes while it follows the
// pointer: slot 0 belongs to the pointer controller, the others to captures.
#pragma once

#include <cstdint>

#include "gui/runtime/AppInterfaces.h"

namespace gui::widgets {

// The first empty slot now holds the listener; −1 when all are taken.
int32_t ClaimPointerCapture(IPointerListener* listener);
// Empties the slot when it still holds the listener.
void ReleasePointerCapture(int32_t slot, IPointerListener* listener);

// A pointer listener that only wants the moves.
class CMoveListener : public IPointerListener {
 public:
  void OnLeftDown(uint32_t, uint32_t, uint32_t) override {}
  void OnLeftUp(uint32_t, uint32_t, uint32_t) override {}
  void OnRightDown(uint32_t, uint32_t, uint32_t) override {}
  void OnRightUp(uint32_t, uint32_t, uint32_t) override {}
  void OnMiddleButton(uint32_t, uint32_t, uint32_t) override {}
  void ClearHover() override {}

 protected:
  CMoveListener() = default;
  CMoveListener(const CMoveListener&) = default;
  CMoveListener& operator=(const CMoveListener&) = default;
  ~CMoveListener() = default;
};

}  // namespace gui::widgets
