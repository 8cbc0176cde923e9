// A scrolling column of child widgets, the container of the setup pages' item lists and of the
// tree nodes: the children are stacked in a content element inside a vertical scroll view, and
// Up, Down, Page Up, Page Down, Home and End move the focus through them, scrolling so that the
// focused child stays in sight.
#pragma once

#include <cstdint>

#include "gui/elements/StackLayout.h"
#include "gui/widgets/ContainerClasses.h"
#include "gui/widgets/Widget.h"

namespace gui {
class CScrollView;
}

namespace gui::widgets {

// A screen sends this to the list's OnKey to bring its last item into sight.
inline constexpr uint64_t KEYCODE_SHOW_LAST = 25;

class CVerticalListContainer final : public CWidget {
 public:
  explicit CVerticalListContainer(CElement* parent);

  bool OnKey(uint64_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code, uint64_t a, uint64_t b) override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  CElement* GetClientElement() const override { return content_; }

  CElement* Content() const { return content_; }
  CScrollView* View() const { return view_; }
  CStackLayout* Stack() const { return stack_; }

 private:
  ~CVerticalListContainer() override = default;
  bool Inside(const CElement& e) const;
  bool Step(bool down);
  void ToEnd(bool home, bool focus);
  void PageUp();
  void PageDown();
  void FocusFirstInside(int32_t top, int32_t bottom);
  void ScrollToFocus();

  CScrollView* view_ = nullptr;
  CElement* content_ = nullptr;
  CStackLayout* stack_ = nullptr;
};

}  // namespace gui::widgets
