// An image box with a one-line caption over the picture, centred or at a given place.
#pragma once

#include <cstdint>

#include "gui/widgets/ImageBox.h"

namespace gui {
class CLabel;
}

namespace gui::widgets {

inline constexpr uint32_t ATTR_CAPTION_X = 403;
inline constexpr uint32_t ATTR_CAPTION_Y = 404;

class CCaptionedImageBox final : public CImageBox {
 public:
  explicit CCaptionedImageBox(CElement* parent);

  void ApplyAttributes(const LAYOUT_ATTRIBUTE* list) override;
  void SetText(ValueBuffer text) override;
  void SetState(int32_t state) override;

  CLabel& Caption() { return *caption_; }
  int32_t captionX = -1;  // −1 on both: centred
  int32_t captionY = -1;

 private:
  ~CCaptionedImageBox() override = default;
  void PlaceCaption();

  CLabel* caption_ = nullptr;
  ValueBuffer captionText_;
};

}  // namespace gui::widgets
