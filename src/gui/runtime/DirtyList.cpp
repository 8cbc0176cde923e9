#include "gui/runtime/DirtyList.h"

namespace gui {

bool DirtyList::Add(const canvas::Rect& r, const canvas::Rect& screen) {
  if (!r.Intersects(screen)) return false;
  const canvas::Rect c = r.Intersect(screen);
  for (size_t i = 0; i < count_; ++i) {
    if (!rects_[i].Intersects(c)) continue;
    rects_[i] = rects_[i].Union(c).Intersect(screen);
    AbsorbOverlaps(i);
    return true;
  }
  if (count_ == MAX_DIRTY_RECTS) {
    rects_[0] = screen;
    count_ = 1;
    return true;
  }
  rects_[count_++] = c;
  return true;
}

void DirtyList::AbsorbOverlaps(size_t i) {
  for (bool grown = true; grown;) {
    grown = false;
    for (size_t k = 0; k < count_; ++k) {
      if (k == i || !rects_[k].Intersects(rects_[i])) continue;
      rects_[i] = rects_[i].Union(rects_[k]);
      rects_[k] = {};
      grown = true;
    }
  }
}

}  // namespace gui
