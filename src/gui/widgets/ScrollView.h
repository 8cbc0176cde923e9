// The scrolling part of the list containers: a controller on a viewport element that clips
// its children and moves one content element inside it. The content can be moved up or left by
// as much as it exceeds the viewport and never below or right of the viewport's origin; the
// bounds follow the sizes of both. A press drags the content and a release lets it glide on. In a
// vertical view a thumb at the right edge shows which part of the content is in sight, and a press
// on it drags the content in proportion.
#pragma once

#include <cstdint>

#include "gui/elements/Controller.h"
#include "gui/widgets/FlingScroller.h"

namespace gui {

enum SCROLL_ORIENTATION : int32_t {
  SCROLL_VERTICAL = 1,
  SCROLL_HORIZONTAL = 2,
};

// Where the content's position may lie, relative to the viewport. Both ends always hold.
struct ScrollBounds {
  int32_t minX = 0;
  int32_t minY = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;
};

// The thumb's rows in the viewport.
struct ThumbSpan {
  int32_t top = 0;
  int32_t length = 0;
};

class CScrollView final : public CController {
 public:
  // Builds the viewport on the parent (and in its layout) with two references on the view: the
  // creator's and the viewport's.
  CScrollView(CElement* parent, int32_t orientation);

  void SetContent(CElement* content);
  // Recomputes the four bounds from the sizes of viewport and content.
  void UpdateScrollRange();

  CElement* Viewport() const { return GetElement(); }
  CElement* Content() const { return content_; }
  int32_t Orientation() const { return orientation_; }
  const ScrollBounds& Bounds() const { return bounds_; }
  // The thumb, or none (length 0) when the content fits or the view is horizontal.
  ThumbSpan Thumb() const;
  bool ThumbMode() const { return thumbMode_; }
  widgets::CFlingScroller& Fling() { return fling_; }

  void Paint(CCacheSurface& surface) override;
  void OnPointerDown(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerUp(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;

 private:
  ~CScrollView() override;
  void ApplyBounds();
  void UpdateHorizontalRange();
  void UpdateVerticalRange();
  bool OverflowsVertically() const;

  int32_t orientation_;
  CElement* content_ = nullptr;
  ScrollBounds bounds_;
  bool thumbMode_ = false;
  // Drags the content with the pointer and carries it on after the release, within the bounds.
  widgets::CFlingScroller fling_;
};

}  // namespace gui
