// What an element tells of its geometry and render changes: a listener is marked for the next
// flush of the update queue. Elements hold a reference on each listener they keep.
#pragma once

#include <cstdint>

namespace gui {

enum ELEMENT_EVENT : uint32_t {
  ELEMENT_EVENT_X_CHANGED = 1,
  ELEMENT_EVENT_Y_CHANGED = 2,
  ELEMENT_EVENT_WIDTH_CHANGED = 4,
  ELEMENT_EVENT_HEIGHT_CHANGED = 8,
  ELEMENT_EVENT_DIRTY = 16,
};

// Codes that stand for a set of events: a raised element moved in x and redraws, a laid-out
// one moved in y and redraws.
inline constexpr uint32_t ELEMENT_EVENT_BROUGHT_TO_FRONT = 17;
inline constexpr uint32_t ELEMENT_EVENT_RELAID_OUT = 18;

class IElementListener {
 public:
  virtual void Retain() = 0;
  virtual void Release() = 0;
  virtual void MarkPending() = 0;

 protected:
  ~IElementListener() = default;
};

}  // namespace gui
