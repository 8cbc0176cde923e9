// Turns the application's pointer events into pointer operations on elements: hit tests under
// a root, the element under the pointer (hover), the pressed element that keeps the pointer
// until the release (capture), clicks, and the focus moving to a clicked element. It creates the
// focus dispatcher, the application's key listener. Both live until the end of the driver.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/input/FocusDispatcher.h"
#include "gui/runtime/AppInterfaces.h"
#include "gui/runtime/Application.h"

namespace gui {

// A release within this distance of the press, in both directions, is a click.
inline constexpr int32_t CLICK_SLOP = 20;

class CPointerController final : public IPointerListener {
 public:
  static CPointerController& Instance();
  // A fresh controller and dispatcher in free listener slots (host tests; the application's
  // tables are reset apart).
  static void Reset();

  // The screens save the previous hit-test root when they set a new one.
  void PushRoot(CElement* root);
  CElement* Root() const { return root_; }
  void SetRoot(CElement* root) { root_ = root; }

  void OnPointerMove(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnLeftDown(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnLeftUp(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnRightDown(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnRightUp(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnMiddleButton(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnExtraButton1(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnExtraButton2(uint32_t x, uint32_t y, uint32_t flags) override;
  void OnExtraButton3(uint32_t x, uint32_t y, uint32_t flags) override;
  void ClearHover() override { hovered_ = nullptr; }

  CFocusDispatcher& Focus() { return *focus_; }
  CElement* Captured() const { return captured_; }
  CElement* Hovered() const { return hovered_; }
  const PressPoint& Press() const { return press_; }
  int32_t ListenerIndex() const { return listenerIndex_; }
  const std::vector<CElement*>& RootStack() const { return rootStack_; }

 private:
  CPointerController();
  ~CPointerController();
  // The deepest visible element at the screen point that takes the pointer, under the root.
  CElement* Hit(uint32_t x, uint32_t y) const;
  void ExtraButton(uint32_t x, uint32_t y, uint32_t flags, int32_t which);
  static void ElementGone(const CElement* element);

  std::vector<CElement*> rootStack_;
  CElement* root_ = nullptr;
  CElement* captured_ = nullptr;
  int32_t listenerIndex_ = -1;
  CElement* hovered_ = nullptr;
  // No press in progress is (-1, -1): only a press gives a point that a release can match.
  PressPoint press_{0, 0};
  CFocusDispatcher* focus_ = nullptr;
  // The pressed element and the one under the pointer while a release is handled.
  CElement* pressed_ = nullptr;
  CElement* under_ = nullptr;
};

}  // namespace gui
