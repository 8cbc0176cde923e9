// One picture from the front end's image resources or a firmware-volume file, with variants for
// the disabled and the hovered state: backgrounds, dimming layers, logos, icons, separators.
#pragma once

#include "gui/widgets/Widget.h"

namespace gui::widgets {

class CImageBox : public CWidget {
 public:
  explicit CImageBox(CElement* parent);

  void OnPointerOver(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, uint32_t buttons, CElement* hit) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetState(int32_t state) override;
  CElement* GetClientElement() const override { return image_; }
  void UpdateVisualState() override;

  CElement* ImageElement() const { return image_; }
  CElement* HoverElement() const { return hover_; }

 protected:
  ~CImageBox() override = default;
  bool Inactive() const;

 private:
  // Shows the state's file key, else its image slot when that has an id; false for neither.
  bool ShowState(CElement& on, VISUAL_STATE state);

  CElement* image_ = nullptr;
  CElement* hover_ = nullptr;
};

}  // namespace gui::widgets
