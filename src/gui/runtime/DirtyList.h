// The display's list of screen rectangles that changed since the last paint. Overlapping
// rectangles are merged as they come, so that no pixel lies in two entries and a translucent
// element is blended once per paint; past 40 entries the list becomes the whole screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gui/canvas/Geometry.h"

namespace gui {

inline constexpr size_t MAX_DIRTY_RECTS = 40;

class DirtyList {
 public:
  // Records the part of r on the screen; false when r lies wholly off it.
  bool Add(const canvas::Rect& r, const canvas::Rect& screen);
  void Clear() { count_ = 0; }
  // Entries in use; merged-away ones stay as empty rectangles and still count.
  std::span<const canvas::Rect> Rects() const { return {rects_.data(), count_}; }
  int32_t Count() const { return static_cast<int32_t>(count_); }

 private:
  // Grows entry i over every other entry it overlaps, again until none does.
  void AbsorbOverlaps(size_t i);

  std::array<canvas::Rect, MAX_DIRTY_RECTS> rects_{};
  size_t count_ = 0;
};

}  // namespace gui
