// A row that scrolls sideways, the tab row of the setup pages: its items sit in a content element
// inside a horizontal scroll view, the sideways keys move the focus along them (wrapping unless
// told not to) and scroll the item that takes it into view, and an item can be activated as
// soon as it takes the focus.
#pragma once

#include <cstdint>

#include "gui/elements/StackLayout.h"
#include "gui/widgets/ContainerClasses.h"
#include "gui/widgets/ContainerFocus.h"
#include "gui/widgets/Widget.h"

namespace gui {
class CScrollView;
}

namespace gui::widgets {

inline constexpr uint32_t ATTR_ACTIVATE_ON_FOCUS = 388;
inline constexpr uint32_t ATTR_NO_WRAP = 400;

class CHorizontalListContainer final : public CWidget {
 public:
  explicit CHorizontalListContainer(CElement* parent);

  bool OnKey(uint64_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return content_; }

  CElement* Content() const { return content_; }
  CScrollView* View() const { return view_; }
  uint8_t activateOnFocus = 0;
  uint8_t noWrap = 0;

 private:
  ~CHorizontalListContainer() override = default;
  bool Step(FOCUS_WALK direction);
  bool Inside(const CElement& e) const;
  void ScrollTo(CElement* item, int32_t alignment);

  CScrollView* view_ = nullptr;
  CElement* content_ = nullptr;
  CStackLayout* stack_ = nullptr;
  int32_t margin_ = 0;
};

}  // namespace gui::widgets
